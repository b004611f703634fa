#pragma once

#include "core/database/text_pool.h"
#include "features/inventory/data/inventory_movement_with_details.h"

#include <QHash>
#include <QString>

#include <optional>

class SqlConnection;
class SqlStatement;

// Reads the rows of one listing of the stock movement log by position. A busy shop's log repeats its
// types, dates, products, batches and bills thousands of times: equal texts are kept once, a product's
// and a batch's texts are read once, and a bill's lines, which come one after the other, share its
// reference and remarks.
class InventoryMovementReader {
public:
    explicit InventoryMovementReader(SqlConnection& db) : _db(db) {}

    // The select list read() expects, over `inventory_movements m`, `products p` and
    // `product_batches b`.
    static QString selectColumns();

    // The listed movement the statement stands on. A row holding another storage class somewhere is
    // read whole, so that it is converted, or refused, exactly as the full record is.
    InventoryMovementWithDetails read(const SqlStatement& row);

private:
    struct ProductTexts {
        QString name;
        QString sku;
    };

    InventoryMovement fullRecord(const SqlStatement& row) const;
    const ProductTexts& productOf(const SqlStatement& row);
    QString batchNumberOf(const SqlStatement& row);
    QString pooled(const std::optional<QString>& text);

    SqlConnection& _db;
    TextPool _pool;
    QHash<qint64, ProductTexts> _products;
    QHash<qint64, QString> _batches;
    std::optional<QString> _referenceId;
    std::optional<QString> _remarks;
};
