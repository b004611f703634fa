/*
 * Keeps the state of a refill, a second pull from cursor 0 up to where the file stood before. Two
 * sync_meta values, the old cursor and the current pull cursor, tell whether one is running, and
 * the sync_refill_rows table lists the rows it inserted. All access goes through the caller's
 * connection, so this state commits together with the caller's other writes.
 */
#include "features/sync/data/sync_refill_repository.h"

#include "core/database/row_map.h"
#include "core/database/sql_connection.h"
#include "features/sync/data/sync_meta_repository.h"

SyncRefillRepository& SyncRefillRepository::instance() {
    static SyncRefillRepository repository;
    return repository;
}

// Asks for the text first because getInt alone gives 0 for a missing key as well as for a stored
// 0.
std::optional<qint64> SyncRefillRepository::through(SqlConnection& db) {
    if (!SyncMetaRepository::instance().getString(throughKey, &db))
        return std::nullopt;
    return SyncMetaRepository::instance().getInt(throughKey, &db);
}

void SyncRefillRepository::markNoneOwed(SqlConnection& transaction) {
    SyncMetaRepository::instance().setInt(throughKey, 0, &transaction);
}

void SyncRefillRepository::begin(SqlConnection& transaction, qint64 oldCursor) {
    SyncMetaRepository& meta = SyncMetaRepository::instance();
    meta.setInt(throughKey, oldCursor, &transaction);
    // The plain setter is needed here, as advancePullCursor would refuse to go back to 0.
    meta.setLastPullCursor(0, &transaction);
    // Clears rows noted by an earlier refill, which would otherwise count as inserted by this one.
    finish(transaction);
}

std::optional<qint64> SyncRefillRepository::running(SqlConnection& db) {
    const qint64 oldCursor = through(db).value_or(0);
    // With 500 as the old cursor, a file at 200 is still running and gives 500; at 500 it gives
    // none. So a refill ends by the cursor arriving, without the old value being cleared.
    if (oldCursor <= 0 || SyncMetaRepository::instance().getLastPullCursor(&db) >= oldCursor)
        return std::nullopt;
    return oldCursor;
}

void SyncRefillRepository::noteInserted(SqlConnection& transaction, const QString& table,
                                        const QString& rowId) {
    // Ignore lets a row that is already noted pass without an error.
    transaction.insert(QStringLiteral("sync_refill_rows"),
                       RowMap{{QStringLiteral("table_name"), table}, {QStringLiteral("row_id"), rowId}},
                       SqlConflict::Ignore);
}

bool SyncRefillRepository::inserted(SqlConnection& transaction, const QString& table, const QString& rowId) {
    return !transaction
                .queryValue(
                    QStringLiteral("SELECT 1 FROM sync_refill_rows WHERE table_name = ? AND row_id = ?"),
                    {table, rowId})
                .isNull();
}

void SyncRefillRepository::finish(SqlConnection& transaction) {
    transaction.execute(QStringLiteral("DELETE FROM sync_refill_rows"));
}
