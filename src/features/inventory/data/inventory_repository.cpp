#include "features/inventory/data/inventory_repository.h"

#include "core/database/app_database.h"
#include "core/database/field_check.h"
#include "core/database/sql_conditions.h"
#include "core/database/sql_connection.h"
#include "core/database/sql_statement.h"
#include "core/database/sql_transaction.h"
#include "core/database/store_refusal.h"
#include "core/platform/clock.h"
#include "core/platform/platform.h"
#include "core/utils/id_generator.h"
#include "core/utils/number_format.h"
#include "features/inventory/data/inventory_movement_reader.h"
#include "features/inventory/data/stock_adjustment.h"
#include "features/inventory/data/stock_movement_posting.h"
#include "features/product/data/catalogue_values.h"
#include "features/sync/data/sync_outbox_repository.h"

QList<InventoryMovementWithDetails> InventoryRepository::getMovements(const QString& searchText,
                                                                      const QString& typeFilter) const {
    auto db = AppDatabase::instance().database();
    SqlConditions conditions;
    conditions.add(QStringLiteral("m.deleted_at IS NULL"))
        .matching(QStringLiteral("m.type"), typeFilter)
        .containing({QStringLiteral("p.name"), QStringLiteral("p.sku"), QStringLiteral("b.batch_number"),
                     QStringLiteral("m.remarks")},
                    searchText);
    static const QString select = QStringLiteral("SELECT ") + InventoryMovementReader::selectColumns() +
                                  QStringLiteral(" FROM inventory_movements m INNER JOIN products p ON "
                                                 "p.id = m.product_id LEFT JOIN product_batches b ON "
                                                 "b.id = m.batch_id");
    QList<InventoryMovementWithDetails> movements;
    InventoryMovementReader reader(*db);
    // A bill's movements, written together, stay in the order they were written.
    db->forEachStep(select + conditions.where() + QStringLiteral(" ORDER BY m.created_at DESC, m.rowid"),
                    conditions.values(),
                    [&](const SqlStatement& row) { movements.append(reader.read(row)); });
    return movements;
}

void InventoryRepository::recordAdjustment(const StockAdjustment& adjustment) const {
    // The direction says which way stock moves; a negative quantity would turn it round.
    FieldCheck::quantity(QStringLiteral("Adjustment quantity"), adjustment.quantity);
    auto db = AppDatabase::instance().database();
    const qint64 now = Platform::clock().nowMs();
    const QString date = Platform::clock().today().toString(QStringLiteral("yyyy-MM-dd"));

    withTransaction(*db, [&](SqlConnection& tx) {
        const auto batches =
            tx.query(QStringLiteral("SELECT current_stock FROM product_batches WHERE id = ? LIMIT 1"),
                     {adjustment.batchId});
        if (batches.isEmpty())
            throw StoreRefusal(QStringLiteral("Batch ID %1 not found").arg(adjustment.batchId));
        const double currentStock = batches.first().value(QStringLiteral("current_stock")).toDouble();
        const double newStock = adjustment.adjustmentDirection == QStringLiteral("in")
                                    ? currentStock + adjustment.quantity
                                    : currentStock - adjustment.quantity;
        if (newStock < 0)
            throw StoreRefusal(QStringLiteral("Adjustment would cause negative stock (%1)")
                                   .arg(NumberFormat::decimal(newStock)));

        auto& outbox = SyncOutboxRepository::instance();
        const StockMovementPosting movement{
            .productId = adjustment.productId,
            .batchId = adjustment.batchId,
            .type = QStringLiteral("adjustment"),
            .referenceId = SqlValue(),
            .referenceType = QStringLiteral("manual_adjustment"),
            .adjustmentType = QStringLiteral("manual"),
            .direction = adjustment.adjustmentDirection,
            .quantity = adjustment.quantity,
            .remarks = CatalogueValues::trimmedOrNull(adjustment.remarks),
            .date = date,
        };
        movement.post(tx, now);

        outbox.updateRecorded(
            tx, QStringLiteral("product_batches"), adjustment.batchId,
            {{QStringLiteral("current_stock"), newStock}, {QStringLiteral("updated_at"), now}});
    });
}
