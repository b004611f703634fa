#pragma once

#include "core/enums/tax_category.h"
#include "core/models/product_batch.h"

#include <QList>
#include <QString>

#include <optional>

class RowMap;

// One row of `products` with its live batches in the order the catalogue query gave them. The
// derived values are computed on every call from that list.
struct Product {
    std::optional<QString> id{};
    QString name{};
    QString sku{};
    // The category's and unit's names: products refer to them by name, not by id.
    std::optional<QString> category{};
    std::optional<QString> unit{};
    std::optional<QString> hsnCode{};
    std::optional<QString> sacCode{};
    TaxCategory taxCategory{};
    double gstRate = 0;
    double cessRate = 0;
    std::optional<qint64> createdAt{};
    std::optional<qint64> updatedAt{};
    std::optional<qint64> deletedAt{};
    QList<ProductBatch> batches{};

    // The batch list always starts empty; the catalogue fills it with copyWith.
    // Throws RowTypeError when a column holds the wrong storage class.
    static Product fromMap(const RowMap& row);
    Product copyWith(const QList<ProductBatch>& newBatches) const;

    // The first batch flagged primary, else the first batch.
    std::optional<ProductBatch> primaryBatch() const;
    double totalStock() const;
    // First expiry, first out: among the batches in stock (all batches when none is), the first in
    // fefoOrder.
    std::optional<ProductBatch> fefoBatch() const;
    // The batch the till sells from: fefoBatch, else primaryBatch; none without batches.
    std::optional<ProductBatch> saleBatch() const;

    // Dated batches by expiry text ascending, then undated ones by id; equal ones keep their order.
    // The POS batch chooser lists batches in this order too.
    static QList<ProductBatch> fefoOrder(QList<ProductBatch> batches);
};
