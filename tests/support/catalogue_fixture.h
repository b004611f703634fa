#pragma once

#include "core/models/product.h"
#include "core/models/product_batch.h"
#include "features/product/data/new_batch.h"
#include "features/product/data/new_product.h"

#include "core/database/row_map.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Writes products and batches through the program's own repositories, so test data is always what
// the catalogue itself would write (outbox rows included). Typical use:
//   auto draft = CatalogueFixture::draft("SKU-1"); draft.openingStock = 5; CatalogueFixture::create(draft);
class CatalogueFixture {
public:
    // A complete product form: name "Product <sku>", selling price 100, cost 80, GST 18 %, 10 in
    // stock in batch "B-<sku>", no expiry.
    static NewProduct draft(const QString& sku);
    static Product create(const NewProduct& input);
    // draft(sku) with the given stock, selling price and GST rate.
    static Product product(const QString& sku, double stock = 10, double sellingPrice = 100,
                           double gstRate = 18);
    // A further (not primary) batch with the product's first batch's prices and rates.
    static ProductBatch addBatch(const Product& product, const QString& batchNumber, double stock,
                                 const std::optional<QString>& expiryDate = std::nullopt);
    static ProductBatch addBatch(const NewBatch& input);

    // The outbox rows in the order they were recorded.
    static QList<RowMap> outboxRows();
    // Every row of the tables as text, to show that a failed write left the file as it was.
    static QString contents(const QStringList& tables);
};
