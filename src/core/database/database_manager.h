#pragma once

#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>

class SqlConnection;

// Owns the one open database handle of the process and the current business id.
class DatabaseManager {
public:
    static constexpr int kSchemaVersion = 11;

    // Makes a non-blank id current (closing the open file when the id changes) and returns the handle.
    // With `prepared`, prepareFile already ran for this file, so the open skips the check and finds the
    // rest done; any later open (after a close) checks again.
    static std::shared_ptr<SqlConnection> open(const std::optional<QString>& businessId,
                                               bool prepared = false);
    // The open handle, opening the current business's file when none is open.
    static std::shared_ptr<SqlConnection> database();
    static void close();
    // Moves at every close and again once open() has a file open anew (after a switch of business
    // too); not when database() merely opens the current file again.
    static quint64 generation();

    // Renames a damaged business file (and its journal) to "<name>.damaged-<yyyyMMdd-HHmmss>.db" beside
    // it, so the business can start again from the cloud while the damaged file stays for recovery.
    // Answers the new path; throws StoreRefusal when the file cannot be renamed.
    static QString setAsideDamagedFile(const QString& path);

    // The file open() would open for this id, made the owner's alone if it did not exist; nothing changes.
    static QString pathFor(const std::optional<QString>& businessId);
    // The steps of the open that may read or write the whole file, on a connection of its own (so on
    // the database worker at a start, before the window's connection opens the file): the check, which
    // throws BusinessFileError when the file fails SQLite's integrity check or is another program's, the
    // schema step and the program's derived objects (DerivedTables::prepare, with its progress).
    static void prepareFile(const QString& path);

    static std::optional<QString> currentBusinessId();
    static std::shared_ptr<SqlConnection> openHandle();

    // Forgets the handle and the business id, as at process start.
    static void resetForTests();

private:
    static std::shared_ptr<SqlConnection> _initDatabase(bool prepared);
    // Every step of an open on `db`, the check only with `check`.
    static void _prepare(SqlConnection& db, bool check);
    // Sets the connection up and, with `check`, runs _checkFile; damage found on the way is a
    // BusinessFileError.
    static void _configure(SqlConnection& db, bool check);
    static void _onConfigure(SqlConnection& db);
    // Refuses, with BusinessFileError and before anything is written, a file that fails SQLite's
    // integrity check or is some other program's.
    static void _checkFile(SqlConnection& db);
    // Creates or upgrades the schema to version 11 in one exclusive transaction, and makes the list of
    // sync conflicts whenever it is missing.
    static void _prepareSchema(SqlConnection& db);
};
