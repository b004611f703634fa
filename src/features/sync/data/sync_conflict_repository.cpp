/*
 * Keeps the sync_conflicts table, one entry for each pulled row that was set aside, found by table
 * name and row id. The methods that take a connection work on the caller's, so they see and join
 * its open transaction; conflicts() and count() use the current database instead.
 */
#include "features/sync/data/sync_conflict_repository.h"

#include "core/database/app_database.h"
#include "core/database/row_map.h"
#include "core/database/sql_connection.h"

namespace {
// Only the insert uses this name; the queries below spell it out and must be changed along with
// it.
const QString kTable = QStringLiteral("sync_conflicts");
}

SyncConflictRepository& SyncConflictRepository::instance() {
    static SyncConflictRepository repository;
    return repository;
}

// The line break keeps the two parts apart: "ab" with "c" and "a" with "bc" would otherwise give
// the same key.
QString SyncConflictRepository::keyOf(const QString& table, const QString& rowId) {
    return table + QLatin1Char('\n') + rowId;
}

// Loads all keys with one query, so a caller can test many rows against the set by keyOf without
// asking the database each time.
QSet<QString> SyncConflictRepository::keys(SqlConnection& db) {
    QSet<QString> keys;
    for (const RowMap& row : db.query(QStringLiteral("SELECT table_name, row_id FROM sync_conflicts")))
        keys.insert(keyOf(row.value(QStringLiteral("table_name")).toText(),
                          row.value(QStringLiteral("row_id")).toText()));
    return keys;
}

// Matches the start of the stored reason, so it depends on setAside being given SQLite's message
// unaltered and at the front. No matching entry yields a null value and so false.
bool SyncConflictRepository::holdsRowsLackingAParent(SqlConnection& db) {
    // SQLite's own words for a reference to a row that is not there.
    return !db.queryValue(QStringLiteral("SELECT 1 FROM sync_conflicts WHERE reason LIKE "
                                         "'FOREIGN KEY constraint failed%' LIMIT 1"))
                .isNull();
}

void SyncConflictRepository::setAside(SqlConnection& transaction, const SyncConflict& conflict) {
    transaction.insert(kTable,
                       RowMap{{QStringLiteral("table_name"), conflict.table},
                              {QStringLiteral("row_id"), conflict.rowId},
                              {QStringLiteral("reason"), conflict.reason},
                              {QStringLiteral("set_aside_at"), conflict.setAsideAt}},
                       SqlConflict::Replace);
}

// Removing a row that is not listed deletes nothing, so callers need not check first.
void SyncConflictRepository::resolve(SqlConnection& transaction, const QString& table, const QString& rowId) {
    transaction.execute(QStringLiteral("DELETE FROM sync_conflicts WHERE table_name = ? AND row_id = ?"),
                        {table, rowId});
}

QList<SyncConflict> SyncConflictRepository::conflicts() {
    QList<SyncConflict> list;
    // Table name and row id settle the order of entries with the same time, which keeps the list
    // from shuffling between reads.
    for (const RowMap& row : AppDatabase::instance().database()->query(QStringLiteral(
             "SELECT * FROM sync_conflicts ORDER BY set_aside_at ASC, table_name ASC, row_id ASC")))
        list.append({row.value(QStringLiteral("table_name")).toText(),
                     row.value(QStringLiteral("row_id")).toText(),
                     row.value(QStringLiteral("reason")).toText(),
                     row.value(QStringLiteral("set_aside_at")).toInteger()});
    return list;
}

int SyncConflictRepository::count() {
    return static_cast<int>(AppDatabase::instance()
                                .database()
                                ->queryValue(QStringLiteral("SELECT COUNT(*) FROM sync_conflicts"))
                                .toInteger());
}
