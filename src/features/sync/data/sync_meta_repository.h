#pragma once

#include <QString>

#include <optional>

class SqlConnection;

// Key-value bookkeeping of the sync inside the business file; holds the pull cursor.
class SyncMetaRepository {
public:
    static SyncMetaRepository& instance();

    // Read and written through `executor` (an open transaction) when given, else on the current handle.
    std::optional<QString> getString(const QString& key, SqlConnection* executor = nullptr);
    // 0 when the row is missing or does not hold an integer.
    qint64 getInt(const QString& key, SqlConnection* executor = nullptr);
    void setString(const QString& key, const QString& value, SqlConnection* executor = nullptr);
    void setInt(const QString& key, qint64 value, SqlConnection* executor = nullptr);

    qint64 getLastPullCursor(SqlConnection* executor = nullptr);
    // False until a pull has stored a cursor in this file, 0 included (a pull from an empty cloud).
    bool hasPullCursor(SqlConnection* executor = nullptr);
    void setLastPullCursor(qint64 cursor, SqlConnection* executor = nullptr);
    // Stores `cursor` unless the file's cursor is already at or past it: what a pull merged stays
    // merged, so the cursor never moves back.
    void advancePullCursor(qint64 cursor, SqlConnection* executor = nullptr);

private:
    SyncMetaRepository() = default;
};
