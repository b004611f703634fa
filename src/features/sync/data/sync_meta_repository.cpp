/*
 * Stores small sync values as text in the sync_meta table, one row per key, stamped with the time
 * of the write. The integer methods go through the string ones, and the cursor methods are the
 * integer ones under one fixed key. Advancing the cursor is the exception: it uses its own
 * statement, so comparing with the stored value and writing happen in one step.
 */
#include "features/sync/data/sync_meta_repository.h"

#include "core/database/app_database.h"
#include "core/database/sql_connection.h"
#include "core/platform/clock.h"
#include "core/platform/platform.h"

namespace {
const QString kLastPullCursor = QStringLiteral("last_pull_cursor");
}

SyncMetaRepository& SyncMetaRepository::instance() {
    static SyncMetaRepository repository;
    return repository;
}

std::optional<QString> SyncMetaRepository::getString(const QString& key, SqlConnection* executor) {
    SqlConnection& db = executor ? *executor : *AppDatabase::instance().database();
    const SqlValue value =
        db.queryValue(QStringLiteral("SELECT value FROM sync_meta WHERE key = ? LIMIT 1"), {key});
    // A null result becomes none, so a caller can tell it from a stored "0"; getInt drops that
    // difference.
    if (value.isNull())
        return std::nullopt;
    return value.toText();
}

qint64 SyncMetaRepository::getInt(const QString& key, SqlConnection* executor) {
    const auto text = getString(key, executor);
    if (!text)
        return 0;
    bool ok = false;
    // The whole text must parse: " 42 " gives 42, while "42x" or a number too large for 64 bits
    // clears ok and gives 0.
    const qint64 parsed = text->trimmed().toLongLong(&ok);
    return ok ? parsed : 0;
}

void SyncMetaRepository::setString(const QString& key, const QString& value, SqlConnection* executor) {
    SqlConnection& db = executor ? *executor : *AppDatabase::instance().database();
    // Replace makes this insert or overwrite, so a key's earlier value and time are lost.
    db.insert(QStringLiteral("sync_meta"),
              RowMap{{QStringLiteral("key"), key},
                     {QStringLiteral("value"), value},
                     {QStringLiteral("updated_at"), Platform::clock().nowSeconds()}},
              SqlConflict::Replace);
}

void SyncMetaRepository::setInt(const QString& key, qint64 value, SqlConnection* executor) {
    setString(key, QString::number(value), executor);
}

// Tests presence only: a stored "0" answers true here although getLastPullCursor returns 0, as it
// also does without a row.
bool SyncMetaRepository::hasPullCursor(SqlConnection* executor) {
    return getString(kLastPullCursor, executor).has_value();
}

qint64 SyncMetaRepository::getLastPullCursor(SqlConnection* executor) {
    return getInt(kLastPullCursor, executor);
}

// Writes whatever it is given, lower values too; a refill relies on this to go back to 0.
void SyncMetaRepository::setLastPullCursor(qint64 cursor, SqlConnection* executor) {
    setInt(kLastPullCursor, cursor, executor);
}

// With 120 stored, a cursor of 100 changes nothing, not even updated_at, and 150 replaces it. The
// casts compare numbers, since as text "90" would sort after "100".
void SyncMetaRepository::advancePullCursor(qint64 cursor, SqlConnection* executor) {
    SqlConnection& db = executor ? *executor : *AppDatabase::instance().database();
    // A stored text that is no integer reads as 0, as getInt reads it.
    db.execute(QStringLiteral("INSERT INTO sync_meta (key, value, updated_at) VALUES (?, ?, ?) "
                              "ON CONFLICT(key) DO UPDATE SET value = excluded.value, "
                              "updated_at = excluded.updated_at "
                              "WHERE CAST(sync_meta.value AS INTEGER) < CAST(excluded.value AS INTEGER)"),
               {kLastPullCursor, QString::number(cursor), Platform::clock().nowSeconds()});
}
