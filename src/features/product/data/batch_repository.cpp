/*
 * Adds a further batch to an existing product and defines the one row layout that new batches
 * start from. Form values are checked first, then newRow builds the row, and a single transaction
 * looks for a clashing batch number before the row goes to the sync outbox repository. Refusals
 * the user can act on leave as CatalogueError; other database errors pass through unchanged.
 */
#include "features/product/data/batch_repository.h"

#include "core/database/app_database.h"
#include "core/database/sql_connection.h"
#include "core/database/sql_error.h"
#include "core/database/sql_transaction.h"
#include "core/models/product.h"
#include "core/platform/clock.h"
#include "core/platform/platform.h"
#include "core/utils/id_generator.h"
#include "core/utils/unique_code.h"
#include "features/product/data/catalogue_error.h"
#include "features/product/data/catalogue_values.h"
#include "features/product/data/new_batch.h"
#include "features/sync/data/sync_outbox_repository.h"

#include <QSet>

ProductBatch BatchRepository::addBatch(const NewBatch& input) const {
    auto db = AppDatabase::instance().database();
    CatalogueValues::checkBatchValues(*db, input.sellingPrice, input.costPrice, input.mrp, input.gstRate,
                                      input.cessRate, input.openingStock);
    const qint64 now = Platform::clock().nowMs();
    // Reorder level 0 and not primary: a product edit changes only primary batches, so it leaves
    // this batch's prices alone.
    const RowMap batch = newRow(input, IdGenerator::generate(), 0.0, false, now);
    try {
        withTransaction(*db, [&](SqlConnection& tx) {
            // The lookup shares the insert's transaction and compares the trimmed number, which is
            // the form newRow stores, so " B1 " clashes with "B1". Soft-deleted batches do not
            // count, so their numbers can be used again.
            const SqlValue taken = tx.queryValue(
                QStringLiteral("SELECT 1 FROM product_batches WHERE product_id = ? AND batch_number = ? "
                               "AND deleted_at IS NULL"),
                {input.productId, input.batchNumber.trimmed()});
            if (!taken.isNull())
                throw CatalogueError(QStringLiteral("Batch \"%1\" already exists for this product")
                                         .arg(input.batchNumber.trimmed()));
            SyncOutboxRepository::instance().insertRecorded(tx, QStringLiteral("product_batches"), batch);
        });
    } catch (const SqlError& e) {
        // newRow leaves godown_id NULL, and SQLite does not check a NULL foreign key, so the
        // failure is put down to product_id.
        if (CatalogueError::isForeignKeyFailure(e))
            throw CatalogueError(QStringLiteral("The product of this batch does not exist"));
        throw;
    }
    // Built from the row that was written, so the caller gets the new id and timestamps without a
    // second read.
    return ProductBatch::fromMap(batch);
}

QString BatchRepository::suggestNumber(const Product& product) {
    QSet<QString> used;
    for (const ProductBatch& batch : product.batches)
        used.insert(batch.batchNumber.trimmed());
    // With BATCH-001 and BATCH-003 held, counting starts at 3, finds it used and gives BATCH-004.
    // Only the batches loaded in the product are consulted; addBatch checks again against the
    // database.
    return UniqueCode::first(QStringLiteral("BATCH-"), product.batches.size() + 1, 3,
                             [&](const QString& number) { return used.contains(number); });
}

// Checks nothing itself, so callers run checkBatchValues first. ProductRepository::createProduct
// also uses it, for the first batch, with primary true and the form's reorder level.
RowMap BatchRepository::newRow(const NewBatch& input, const QString& id, double reorderLevel, bool primary,
                               qint64 now) {
    return RowMap{
        {QStringLiteral("id"), id},
        {QStringLiteral("product_id"), input.productId},
        {QStringLiteral("godown_id"), SqlValue()},
        {QStringLiteral("godown_name"), SqlValue()},
        {QStringLiteral("batch_number"), input.batchNumber.trimmed()},
        {QStringLiteral("manufacture_date"), SqlValue()},
        {QStringLiteral("expiry_date"), CatalogueValues::trimmedOrNull(input.expiryDate)},
        {QStringLiteral("cost_price"), input.costPrice},
        {QStringLiteral("selling_price"), input.sellingPrice},
        {QStringLiteral("mrp"), CatalogueValues::numberOrNull(input.mrp)},
        {QStringLiteral("opening_stock"), input.openingStock},
        {QStringLiteral("current_stock"), input.openingStock},
        {QStringLiteral("reorder_level"), reorderLevel},
        {QStringLiteral("include_tax"), 0},
        {QStringLiteral("gst_rate"), input.gstRate},
        {QStringLiteral("cess_rate"), input.cessRate},
        {QStringLiteral("is_primary"), primary ? 1 : 0},
        {QStringLiteral("created_at"), now},
        {QStringLiteral("updated_at"), now},
        {QStringLiteral("deleted_at"), SqlValue()},
    };
}
