#pragma once

#include "core/database/row_map.h"
#include "core/enums/tax_category.h"
#include "core/models/product.h"

#include <QList>
#include <QString>
#include <QStringList>

// Products with one primary batch, and views of the file that the purchase tests compare.
class StockRows {
public:
    // Named "Product <sku>" with HSN code "HSN-<sku>"; the batch ("B-<sku>" unless named) costs 40,
    // sells at 50 and holds 10. Answered as the catalogue reads it back.
    static Product product(const QString& sku, double gstRate, const QString& batchNumber = {},
                           double cessRate = 0, TaxCategory taxCategory = TaxCategory::taxable);
    static Product reload(const QString& productId);

    // table_name, row_id, operation and payload of each outbox row, in writing order.
    static QList<RowMap> outbox();
    // Every row of the tables as text, to show that a refused bill left the file as it was.
    static QString contents(const QStringList& tables);
};
