/*
 * Keeps no state of its own: it asks DatabaseManager for the current business and open handle and
 * passes them to the path resolver.
 */
#include "core/database/database_connection.h"

#include "core/database/database_manager.h"
#include "core/database/database_path_resolver.h"

// A missing or blank id keeps the current business; a different one closes the open file first.
std::shared_ptr<SqlConnection> DatabaseConnection::open(const std::optional<QString>& businessId) {
    return DatabaseManager::open(businessId);
}

// The handle passed on is null while no file is open.
QString DatabaseConnection::getDatabaseFilePath() {
    return DatabasePathResolver::getDatabaseFilePath(DatabaseManager::currentBusinessId(),
                                                     DatabaseManager::openHandle());
}

QString DatabaseConnection::getDatabasesDirectoryPath() {
    return DatabasePathResolver::getDatabasesDirectoryPath(DatabaseManager::openHandle());
}

QString DatabaseConnection::resolveDatabaseName() {
    return DatabasePathResolver::resolveDatabaseName(std::nullopt, DatabaseManager::currentBusinessId());
}
