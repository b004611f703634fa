/*
 * Builds products and batches for tests through the repositories, and reads back what the database
 * then holds. Product creation starts from a filled-in draft that callers may alter before it is
 * stored. The two readers query the shared AppDatabase instance directly, so it must be open
 * before they run.
 */
#include "support/catalogue_fixture.h"

#include "core/database/app_database.h"
#include "core/database/sql_connection.h"
#include "features/product/data/batch_repository.h"
#include "features/product/data/product_repository.h"

// Nothing is stored here; name and batch number derive from the SKU, so "A1" gives "Product A1"
// and batch "B-A1".
NewProduct CatalogueFixture::draft(const QString& sku) {
    NewProduct input;
    input.name = QStringLiteral("Product ") + sku;
    input.sku = sku;
    input.gstRate = 18;
    input.sellingPrice = 100;
    input.costPrice = 80;
    input.openingStock = 10;
    input.batchNumber = QStringLiteral("B-") + sku;
    return input;
}

Product CatalogueFixture::create(const NewProduct& input) {
    return ProductRepository().createProduct(input);
}

Product CatalogueFixture::product(const QString& sku, double stock, double sellingPrice, double gstRate) {
    NewProduct input = draft(sku);
    input.openingStock = stock;
    input.sellingPrice = sellingPrice;
    input.gstRate = gstRate;
    return create(input);
}

ProductBatch CatalogueFixture::addBatch(const Product& product, const QString& batchNumber, double stock,
                                        const std::optional<QString>& expiryDate) {
    // Prices and tax rates are copied from the first batch; if the product has none, value(0)
    // yields a default-constructed batch instead of failing.
    const ProductBatch first = product.batches.value(0);
    NewBatch input;
    input.productId = product.id.value_or(QString());
    input.batchNumber = batchNumber;
    input.sellingPrice = first.sellingPrice;
    input.costPrice = first.costPrice;
    input.mrp = first.mrp;
    input.openingStock = stock;
    input.gstRate = first.gstRate;
    input.cessRate = first.cessRate;
    input.expiryDate = expiryDate;
    return addBatch(input);
}

ProductBatch CatalogueFixture::addBatch(const NewBatch& input) {
    return BatchRepository().addBatch(input);
}

QList<RowMap> CatalogueFixture::outboxRows() {
    return AppDatabase::instance().database()->query(
        QStringLiteral("SELECT table_name, row_id, operation, payload FROM sync_outbox ORDER BY rowid"));
}

// Dumps each table as its name followed by one JSON line per row. The fixed rowid order lets two
// dumps be compared as plain text.
QString CatalogueFixture::contents(const QStringList& tables) {
    auto db = AppDatabase::instance().database();
    QString text;
    for (const QString& table : tables) {
        text += table + QLatin1Char('\n');
        // A table name cannot be a bound parameter, so it is quoted into the SQL.
        for (const RowMap& row :
             db->query(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(sqlQuoteIdentifier(table))))
            text += row.toJsonText() + QLatin1Char('\n');
    }
    return text;
}
