/*
 * Makes products for purchase tests through the catalogue fixture, and rebuilds one from its
 * database rows so a test can look at the stock as stored.
 */
#include "stock_rows.h"

#include "core/database/app_database.h"
#include "core/database/sql_connection.h"
#include "core/models/product_batch.h"
#include "support/catalogue_fixture.h"

Product StockRows::product(const QString& sku, double gstRate, const QString& batchNumber, double cessRate,
                           TaxCategory taxCategory) {
    NewProduct input = CatalogueFixture::draft(sku);
    input.hsnCode = QStringLiteral("HSN-") + sku;
    input.gstRate = gstRate;
    input.cessRate = cessRate;
    input.taxCategory = taxCategory;
    // An empty number leaves the draft's own batch number in place.
    if (!batchNumber.isEmpty())
        input.batchNumber = batchNumber;
    return CatalogueFixture::create(input);
}

Product StockRows::reload(const QString& productId) {
    auto db = AppDatabase::instance().database();
    // With no matching row, value(0) gives a default-constructed one instead of indexing past the
    // end.
    const Product product = Product::fromMap(
        db->query(QStringLiteral("SELECT * FROM products WHERE id = ?"), {productId}).value(0));
    QList<ProductBatch> batches;
    for (const RowMap& row :
         db->query(QStringLiteral("SELECT * FROM product_batches WHERE product_id = ? ORDER BY rowid"),
                   {productId}))
        batches.append(ProductBatch::fromMap(row));
    return product.copyWith(batches);
}
