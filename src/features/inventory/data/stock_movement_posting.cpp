#include "features/inventory/data/stock_movement_posting.h"

#include "core/database/row_map.h"
#include "core/utils/id_generator.h"
#include "features/sync/data/sync_outbox_repository.h"

void StockMovementPosting::post(SqlConnection& transaction, qint64 now, SqlConflict conflict) const {
    RowMap row{
        {QStringLiteral("id"), id.isEmpty() ? IdGenerator::generate() : id},
        {QStringLiteral("product_id"), productId},
        {QStringLiteral("batch_id"), batchId},
        {QStringLiteral("type"), type},
        {QStringLiteral("reference_id"), referenceId},
        {QStringLiteral("reference_type"), referenceType},
        {QStringLiteral("adjustment_type"), adjustmentType},
        {QStringLiteral("adjustment_direction"), direction},
        {QStringLiteral("approval_status"), QStringLiteral("approved")},
        {QStringLiteral("approved_by"), SqlValue()},
        {QStringLiteral("approved_at"), now},
    };
    if (condition)
        row.set(QStringLiteral("condition"), *condition);
    row.set(QStringLiteral("quantity"), quantity);
    row.set(QStringLiteral("remarks"), remarks);
    row.set(QStringLiteral("date"), date);
    row.set(QStringLiteral("user_id"), SqlValue());
    row.set(QStringLiteral("created_at"), now);
    row.set(QStringLiteral("updated_at"), now);
    row.set(QStringLiteral("deleted_at"), SqlValue());
    SyncOutboxRepository::instance().insertRecorded(transaction, QStringLiteral("inventory_movements"), row,
                                                    conflict);
}

bool StockMovementPosting::transferRestored(SqlConnection& db, const QString& transferId) {
    return db.queryValue(QStringLiteral("SELECT ") + transferRestoredSql(QStringLiteral("?")), {transferId})
               .toInteger(0) == 1;
}

QString StockMovementPosting::transferRestoredSql(const QString& transferId) {
    // The condition stands as the restores' index names it (DerivedTables), so the index serves it.
    return QStringLiteral("EXISTS (SELECT 1 FROM inventory_movements restore WHERE restore.reference_id = %1 "
                          "AND (restore.type = 'transfer_restored' OR restore.adjustment_type = "
                          "'partner_transfer_restored'))")
        .arg(transferId);
}

QString StockMovementPosting::transferRestoredRemark(const RowMap& transfer) {
    const QString partner = transfer.value(QStringLiteral("receiver_business_name")).toText().trimmed();
    const SqlValue reason = transfer.value(QStringLiteral("rejection_reason"));
    return QStringLiteral("Stock restored: Transfer rejected by partner") +
           (partner.isEmpty() ? QString() : QLatin1Char(' ') + partner) + QStringLiteral(". Reason: ") +
           (reason.isNull() ? QStringLiteral("Declined by partner") : reason.toText());
}
