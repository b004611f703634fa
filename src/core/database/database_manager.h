#pragma once

#include <QString>

#include <memory>
#include <optional>

class SqlConnection;

// Owns the one open database handle of the process and the current business id.
class DatabaseManager {
public:
    static constexpr int kSchemaVersion = 10;

    // Makes a non-blank id current (closing the open file when the id changes) and returns the handle.
    static std::shared_ptr<SqlConnection> open(const std::optional<QString>& businessId);
    // The open handle, opening the current business's file when none is open.
    static std::shared_ptr<SqlConnection> database();
    static void close();

    // Renames a damaged business file (and its journal) to "<name>.damaged-<yyyyMMdd-HHmmss>.db" beside
    // it, so the business can start again from the cloud while the damaged file stays for recovery.
    // Answers the new path; throws StoreRefusal when the file cannot be renamed.
    static QString setAsideDamagedFile(const QString& path);

    static std::optional<QString> currentBusinessId();
    static std::shared_ptr<SqlConnection> openHandle();

    // Forgets the handle and the business id, as at process start.
    static void resetForTests();

private:
    static std::shared_ptr<SqlConnection> _initDatabase();
    static void _onConfigure(SqlConnection& db);
    // Refuses, with BusinessFileError and before anything is written, a file that fails SQLite's
    // integrity check or is some other program's.
    static void _checkFile(SqlConnection& db);
    // Creates or upgrades the schema to version 10 in one exclusive transaction, and makes the list of
    // sync conflicts whenever it is missing.
    static void _prepareSchema(SqlConnection& db);
};
