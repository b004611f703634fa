#include "core/database/database_manager.h"

#include "core/database/business_file_error.h"
#include "core/database/database_initializer.h"
#include "core/database/database_path_resolver.h"
#include "core/database/database_worker.h"
#include "core/database/derived_tables.h"
#include "core/database/migration_runner.h"
#include "core/database/schema_bootstrapper.h"
#include "core/database/schema_definitions.h"
#include "core/database/sql_connection.h"
#include "core/database/sql_error.h"
#include "core/database/sql_transaction.h"
#include "core/platform/clock.h"
#include "core/platform/platform.h"
#include "core/platform/private_files.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {
std::shared_ptr<SqlConnection> g_handle;
std::optional<QString> g_businessId;
quint64 g_generation = 0;

int storedVersion(SqlConnection& db) {
    return static_cast<int>(db.queryValue(QStringLiteral("PRAGMA user_version")).toInteger(0));
}

bool isDamage(const SqlError& error) {
    const int primary = error.code() & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// A non-blank id, or else the current business's.
std::optional<QString> chosenBusiness(const std::optional<QString>& businessId) {
    if (businessId) {
        const QString trimmed = businessId->trimmed();
        if (!trimmed.isEmpty())
            return trimmed;
    }
    return g_businessId;
}

// Whether the program may write there. Root may write anything, so for root the mode alone tells
// whether the shop (or a copy from a backup) made the file or folder read-only.
bool takesWrites(const QString& path) {
    const QFileInfo info(path);
    if (!info.isWritable())
        return false;
#ifdef Q_OS_UNIX
    if (::geteuid() == 0)
        return info.permissions().testAnyFlags(QFileDevice::WriteOwner | QFileDevice::WriteGroup |
                                               QFileDevice::WriteOther);
#endif
    return true;
}

QString fileOf(const std::optional<QString>& businessId) {
    DatabaseInitializer::ensureInitialized();
    const QString name = DatabasePathResolver::resolveDatabaseName(businessId);
    const QString folder = DatabasePathResolver::resolveAndPrepareFolder();
    const QString path = QDir(folder).filePath(name);
    // SQLite says only that it cannot open a folder.
    if (QFileInfo::exists(path) && !QFileInfo(path).isFile())
        throw BusinessFileError(BusinessFileError::Kind::notAFile, path);
    // Refused before SQLite could open it read-only and fail at its first write, leaving a journal
    // beside it.
    if (QFileInfo::exists(path) && !takesWrites(path))
        throw BusinessFileError(BusinessFileError::Kind::readOnly, path);
    if (!takesWrites(folder))
        throw BusinessFileError(BusinessFileError::Kind::readOnlyFolder, path);
    // Made the owner's alone before SQLite first writes to it; SQLite gives its journal the same mode.
    PrivateFiles::createFile(path);
    return path;
}

} // namespace

std::shared_ptr<SqlConnection> DatabaseManager::open(const std::optional<QString>& businessId,
                                                     bool prepared) {
    const std::optional<QString> chosen = chosenBusiness(businessId);
    if (chosen != g_businessId) {
        close();
        g_businessId = chosen;
    }
    if (!g_handle || !g_handle->isOpen()) {
        g_handle = _initDatabase(prepared);
        // Work begun before this file was open (while another was, or while it was being opened) is
        // not this file's.
        ++g_generation;
    }
    return g_handle;
}

std::shared_ptr<SqlConnection> DatabaseManager::database() {
    if (g_handle && g_handle->isOpen())
        return g_handle;
    g_handle = _initDatabase(false);
    return g_handle;
}

void DatabaseManager::close() {
    // The worker's reader goes first, so the window's connection is the file's last and folds the
    // write-ahead log back into it as it closes.
    DatabaseWorker::instance().closeReader();
    if (g_handle && g_handle->isOpen()) {
        qInfo().noquote() << "Closing active SQLite DB connection: " + g_handle->path();
        g_handle->close();
    }
    g_handle.reset();
    ++g_generation;
}

quint64 DatabaseManager::generation() {
    return g_generation;
}

QString DatabaseManager::setAsideDamagedFile(const QString& path) {
    const QFileInfo file(path);
    const QString stamp = Platform::clock().now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString kept = file.dir().filePath(file.completeBaseName() + QStringLiteral(".damaged-") + stamp +
                                             QStringLiteral(".db"));
    if (QFileInfo::exists(kept) || !QFile::rename(path, kept))
        throw StoreRefusal(
            QStringLiteral(
                "The damaged business file %1 could not be set aside, so no fresh copy was started.")
                .arg(path));
    // A journal belongs to its file: it goes along under the matching name.
    for (const QString& suffix : {QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")})
        if (QFileInfo::exists(path + suffix))
            QFile::rename(path + suffix, kept + suffix);
    return kept;
}

QString DatabaseManager::pathFor(const std::optional<QString>& businessId) {
    return fileOf(chosenBusiness(businessId));
}

void DatabaseManager::prepareFile(const QString& path) {
    SqlConnection db(path);
    // On the database worker a close stops the check, which reads the whole file, or the index or the
    // summaries being made where it is; what was made so far stays, the rest is made at the next open.
    db.stopWhen(&DatabaseWorker::stopped);
    _prepare(db, true);
}

std::optional<QString> DatabaseManager::currentBusinessId() {
    return g_businessId;
}

std::shared_ptr<SqlConnection> DatabaseManager::openHandle() {
    return g_handle && g_handle->isOpen() ? g_handle : nullptr;
}

void DatabaseManager::resetForTests() {
    close();
    g_businessId.reset();
}

std::shared_ptr<SqlConnection> DatabaseManager::_initDatabase(bool prepared) {
    const QString path = fileOf(g_businessId);
    qInfo().noquote() << "SQLite DB: " + path +
                             " (Business ID: " + g_businessId.value_or(QStringLiteral("default")) + ")";
    auto db = std::make_shared<SqlConnection>(path);
    try {
        // After prepareFile every step but the connection's own set-up finds its work done, in a few
        // reads of the schema.
        _prepare(*db, !prepared);
    } catch (...) {
        db->close();
        throw;
    }
    return db;
}

void DatabaseManager::_prepare(SqlConnection& db, bool check) {
    _configure(db, check);
    _prepareSchema(db);
    // Write-ahead log, set once the file is sound and at today's schema (a refused or failed open
    // leaves the file as it was): a checkout commits while the database worker reads, and a read
    // never waits for a write. The file keeps the mode.
    db.executeScript(QStringLiteral("PRAGMA journal_mode = WAL"));
    DerivedTables::prepare(db);
}

void DatabaseManager::_configure(SqlConnection& db, bool check) {
    try {
        _onConfigure(db);
        if (check)
            _checkFile(db);
    } catch (const SqlError& error) {
        // The first statement reads the file's schema: a damaged one can fail any of them.
        if (isDamage(error))
            throw BusinessFileError(BusinessFileError::Kind::damaged, db.path());
        throw;
    }
}

void DatabaseManager::_onConfigure(SqlConnection& db) {
    db.executeScript(QStringLiteral("PRAGMA foreign_keys = ON"));
    // This connection writes and reads the small lists; the big lists are read whole by the database
    // worker's reader, which keeps the large page cache. 8 MB holds the pages a checkout touches.
    db.executeScript(QStringLiteral("PRAGMA cache_size = -8192"));
}

void DatabaseManager::_checkFile(SqlConnection& db) {
    // quick_check reads every page of the file (a busy shop's in well under a second) and changes
    // nothing; a damaged file is refused before the schema step could write to it.
    const QString verdict = db.queryValue(QStringLiteral("PRAGMA quick_check")).toText();
    if (verdict != QLatin1String("ok")) {
        qWarning().noquote() << "Integrity check of " + db.path() + ": " + verdict;
        throw BusinessFileError(BusinessFileError::Kind::damaged, db.path());
    }

    // A new file is empty and at version 0. Anything else must hold at least one of the program's
    // tables, or the schema step would build ours inside another program's file (or mark it as ours).
    const QStringList ours = SchemaDefinitions::tableNames();
    bool anyTable = false;
    bool anyOurs = false;
    db.forEachRow(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"), {},
                  [&](const RowMap& row) {
                      anyTable = true;
                      anyOurs = anyOurs || ours.contains(row.value(QStringLiteral("name")).toText());
                  });
    if (!anyOurs && (anyTable || storedVersion(db) != 0))
        throw BusinessFileError(BusinessFileError::Kind::foreign, db.path());
}

void DatabaseManager::_prepareSchema(SqlConnection& db) {
    if (storedVersion(db) != kSchemaVersion) {
        SqlTransaction transaction(db, SqlTransactionMode::Exclusive);
        const int version = storedVersion(db);
        if (version == 0)
            SchemaBootstrapper::createSchema(db, kSchemaVersion);
        else if (version < kSchemaVersion)
            MigrationRunner::onUpgrade(db, version, kSchemaVersion);
        if (version != kSchemaVersion)
            db.executeScript(QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion));
        transaction.commit();
    }
    // The list of sync conflicts and the rows a refill brought are the program's own bookkeeping: a file
    // that reached this version without them (copied from an older release, or a table dropped) gets
    // them, or every pull would fail.
    for (const QString& table : {QStringLiteral("sync_conflicts"), QStringLiteral("sync_refill_rows")}) {
        if (db.queryValue(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"),
                          {table})
                .isNull())
            db.executeScript(SchemaDefinitions::createTable(table));
    }
}
