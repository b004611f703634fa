/*
 * Reads and writes one table whose changes are also recorded in the sync outbox. Both writes open
 * a transaction and leave the row and its outbox entry to SyncOutboxRepository; deactivating and
 * restoring are ordinary updates and so are recorded in the same way.
 */
#include "features/sync/data/recorded_table.h"

#include "core/database/app_database.h"
#include "core/database/sql_conditions.h"
#include "core/database/sql_connection.h"
#include "core/database/sql_transaction.h"
#include "core/platform/clock.h"
#include "core/platform/platform.h"
#include "features/sync/data/sync_outbox_repository.h"

RecordedTable::RecordedTable(QString table, QStringList searchColumns, QString orderBy)
    : _table(std::move(table)), _searchColumns(std::move(searchColumns)), _orderBy(std::move(orderBy)) {}

QList<RowMap> RecordedTable::getAll(bool includeDeleted, const QString& searchText, int limit) const {
    SqlConditions conditions;
    if (!includeDeleted)
        conditions.add(QStringLiteral("deleted_at IS NULL"));
    conditions.containing(_searchColumns, searchText);
    // Copied so that the limit can be added behind the search values, in the order of the
    // placeholders in the SQL.
    QList<SqlValue> values = conditions.values();
    QString sql = QStringLiteral("SELECT * FROM ") + _table + conditions.where() +
                  QStringLiteral(" ORDER BY ") + _orderBy;
    // 0 and negative limits add no clause and return every match.
    if (limit > 0) {
        sql += QStringLiteral(" LIMIT ?");
        values.append(qint64(limit));
    }
    return AppDatabase::instance().database()->query(sql, values);
}

void RecordedTable::insert(const RowMap& row) const {
    auto db = AppDatabase::instance().database();
    withTransaction(
        *db, [&](SqlConnection& tx) { SyncOutboxRepository::instance().insertRecorded(tx, _table, row); });
}

void RecordedTable::update(const QString& id, const RowMap& changes) const {
    auto db = AppDatabase::instance().database();
    withTransaction(*db, [&](SqlConnection& tx) {
        SyncOutboxRepository::instance().updateRecorded(tx, _table, id, changes);
    });
}

// Moving updated_at along makes a restore count as a change too: deactivated at 1000 and restored
// at 2000, the row ends with deleted_at NULL and updated_at 2000.
void RecordedTable::setDeletedAt(const QString& id, const SqlValue& deletedAt, qint64 now) const {
    update(id, RowMap{{QStringLiteral("deleted_at"), deletedAt}, {QStringLiteral("updated_at"), now}});
}

void RecordedTable::deactivate(const QString& id) const {
    // Read once, so that both columns get the same time.
    const qint64 now = Platform::clock().nowMs();
    setDeletedAt(id, now, now);
}

void RecordedTable::restore(const QString& id) const {
    setDeletedAt(id, SqlValue(), Platform::clock().nowMs());
}
