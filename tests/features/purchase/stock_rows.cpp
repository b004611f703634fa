#include "stock_rows.h"

#include "core/database/app_database.h"
#include "core/database/sql_connection.h"
#include "core/models/product_batch.h"
#include "core/utils/id_generator.h"

namespace {
SqlConnection& db() {
    return *AppDatabase::instance().database();
}
} // namespace

Product StockRows::product(const QString& sku, double gstRate, const QString& batchNumber, double cessRate,
                           TaxCategory taxCategory) {
    const QString productId = IdGenerator::generate();
    db().insert(QStringLiteral("products"), RowMap{{QStringLiteral("id"), productId},
                                                   {QStringLiteral("name"), QStringLiteral("Product ") + sku},
                                                   {QStringLiteral("sku"), sku},
                                                   {QStringLiteral("hsn_code"), QStringLiteral("HSN-") + sku},
                                                   {QStringLiteral("tax_category"), taxCategory.value()},
                                                   {QStringLiteral("gst_rate"), gstRate},
                                                   {QStringLiteral("cess_rate"), cessRate},
                                                   {QStringLiteral("created_at"), 1},
                                                   {QStringLiteral("updated_at"), 1}});
    db().insert(QStringLiteral("product_batches"),
                RowMap{{QStringLiteral("id"), IdGenerator::generate()},
                       {QStringLiteral("product_id"), productId},
                       {QStringLiteral("batch_number"),
                        batchNumber.isEmpty() ? QStringLiteral("B-") + sku : batchNumber},
                       {QStringLiteral("cost_price"), 40.0},
                       {QStringLiteral("selling_price"), 50.0},
                       {QStringLiteral("opening_stock"), 10.0},
                       {QStringLiteral("current_stock"), 10.0},
                       {QStringLiteral("gst_rate"), gstRate},
                       {QStringLiteral("cess_rate"), cessRate},
                       {QStringLiteral("created_at"), 1},
                       {QStringLiteral("updated_at"), 1}});
    return reload(productId);
}

Product StockRows::reload(const QString& productId) {
    const Product product = Product::fromMap(
        db().query(QStringLiteral("SELECT * FROM products WHERE id = ?"), {productId}).value(0));
    QList<ProductBatch> batches;
    for (const RowMap& row : db().query(
             QStringLiteral("SELECT * FROM product_batches WHERE product_id = ? ORDER BY created_at, rowid"),
             {productId}))
        batches.append(ProductBatch::fromMap(row));
    return product.copyWith(batches);
}

QList<RowMap> StockRows::outbox() {
    return db().query(
        QStringLiteral("SELECT table_name, row_id, operation, payload FROM sync_outbox ORDER BY rowid"));
}

QString StockRows::contents(const QStringList& tables) {
    QString text;
    for (const QString& table : tables) {
        text += table + QStringLiteral(":\n");
        for (const RowMap& row :
             db().query(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" ORDER BY rowid")))
            text += row.toJsonText() + QLatin1Char('\n');
    }
    return text;
}
