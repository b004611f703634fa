#include "core/database/database_manager.h"

#include "core/database/database_initializer.h"
#include "core/database/database_path_resolver.h"
#include "core/database/migration_runner.h"
#include "core/database/schema_bootstrapper.h"
#include "core/database/sql_connection.h"
#include "core/database/sql_transaction.h"

#include <QDebug>
#include <QDir>

namespace {
std::shared_ptr<SqlConnection> g_handle;
std::optional<QString> g_businessId;

int storedVersion(SqlConnection& db) {
    return static_cast<int>(db.queryValue(QStringLiteral("PRAGMA user_version")).toInteger(0));
}
} // namespace

std::shared_ptr<SqlConnection> DatabaseManager::open(const std::optional<QString>& businessId) {
    if (businessId) {
        const QString trimmed = businessId->trimmed();
        if (!trimmed.isEmpty() && trimmed != g_businessId) {
            close();
            g_businessId = trimmed;
        }
    }
    return database();
}

std::shared_ptr<SqlConnection> DatabaseManager::database() {
    if (g_handle && g_handle->isOpen())
        return g_handle;
    g_handle = _initDatabase();
    return g_handle;
}

void DatabaseManager::close() {
    if (g_handle && g_handle->isOpen()) {
        qInfo().noquote() << "Closing active SQLite DB connection: " + g_handle->path();
        g_handle->close();
    }
    g_handle.reset();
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

std::shared_ptr<SqlConnection> DatabaseManager::_initDatabase() {
    DatabaseInitializer::ensureInitialized();
    const QString name = DatabasePathResolver::resolveDatabaseName(g_businessId);
    const QString folder = DatabasePathResolver::resolveAndPrepareFolder();
    const QString path = QDir(folder).filePath(name);
    qInfo().noquote() << "SQLite DB: " + path +
                             " (Business ID: " + g_businessId.value_or(QStringLiteral("default")) + ")";

    auto db = std::make_shared<SqlConnection>(path);
    try {
        _onConfigure(*db);
        _prepareSchema(*db);
    } catch (...) {
        db->close();
        throw;
    }
    return db;
}

void DatabaseManager::_onConfigure(SqlConnection& db) {
    db.executeScript(QStringLiteral("PRAGMA foreign_keys = ON"));
    // The catalogue and the stock log are read whole on every load and search; with SQLite's 2 MB
    // default they are read from the file again each time. 64 MB holds a large shop's file.
    db.executeScript(QStringLiteral("PRAGMA cache_size = -65536"));
}

void DatabaseManager::_prepareSchema(SqlConnection& db) {
    if (storedVersion(db) == kSchemaVersion)
        return;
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
