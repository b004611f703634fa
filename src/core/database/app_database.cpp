#include "core/database/app_database.h"

#include "core/database/database_connection.h"
#include "core/database/database_manager.h"
#include "core/database/sql_connection.h"

namespace {
thread_local std::shared_ptr<SqlConnection> t_threadConnection;
} // namespace

AppDatabase& AppDatabase::instance() {
    static AppDatabase instance;
    return instance;
}

std::shared_ptr<SqlConnection> AppDatabase::database() {
    if (t_threadConnection)
        return t_threadConnection;
    if (_handle && _handle->isOpen())
        return _handle;
    _handle = DatabaseConnection::open();
    return _handle;
}

std::shared_ptr<SqlConnection> AppDatabase::switchBusiness(const std::optional<QString>& businessId) {
    // The same business again (a second session restore) keeps its file as it is: opened and checked once.
    if (isOpenFor(businessId))
        return _handle;
    close();
    _handle = DatabaseManager::open(businessId);
    return _handle;
}

bool AppDatabase::isOpenFor(const std::optional<QString>& businessId) const {
    return businessId && _handle && _handle->isOpen() && DatabaseManager::openHandle() == _handle &&
           DatabaseManager::currentBusinessId() == businessId->trimmed();
}

void AppDatabase::close() {
    DatabaseManager::close();
    _handle.reset();
    ++_generation;
}

void AppDatabase::useOnThisThread(std::shared_ptr<SqlConnection> connection) {
    t_threadConnection = std::move(connection);
}
