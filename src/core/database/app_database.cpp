#include "core/database/app_database.h"

#include "core/database/database_connection.h"
#include "core/database/database_manager.h"
#include "core/database/sql_connection.h"

AppDatabase& AppDatabase::instance() {
    static AppDatabase instance;
    return instance;
}

std::shared_ptr<SqlConnection> AppDatabase::database() {
    if (_handle && _handle->isOpen())
        return _handle;
    _handle = DatabaseConnection::open();
    return _handle;
}

std::shared_ptr<SqlConnection> AppDatabase::switchBusiness(const std::optional<QString>& businessId) {
    close();
    _handle = DatabaseManager::open(businessId);
    return _handle;
}

void AppDatabase::close() {
    DatabaseManager::close();
    _handle.reset();
    ++_generation;
}
