#pragma once

#include <QString>

#include <optional>

class SqlConnection;

// What a refill keeps in the business file, so it goes on where it stopped after a restart: whether the
// file was found owing one, the cursor the file stood at when it began, which the refill's pages reach
// up to, and the rows the refill inserted, the only ones its pages change.
class SyncRefillRepository {
public:
    static SyncRefillRepository& instance();

    // Kept in sync_meta: none until the file was looked at, 0 when it owes no refill, else the cursor
    // its refill reaches up to.
    static inline const QString throughKey = QStringLiteral("refill_through_cursor");

    std::optional<qint64> through(SqlConnection& db);
    void markNoneOwed(SqlConnection& transaction);
    // Sends the file back to cursor 0, its refill reaching up to `oldCursor`.
    void begin(SqlConnection& transaction, qint64 oldCursor);
    // The cursor a running refill reaches up to; none when the file's cursor is there already.
    std::optional<qint64> running(SqlConnection& db);

    void noteInserted(SqlConnection& transaction, const QString& table, const QString& rowId);
    bool inserted(SqlConnection& transaction, const QString& table, const QString& rowId);
    // Forgets the inserted rows once the refill reached its old cursor.
    void finish(SqlConnection& transaction);

private:
    SyncRefillRepository() = default;
};
