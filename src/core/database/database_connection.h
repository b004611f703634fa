#pragma once

#include <QString>

#include <memory>
#include <optional>

class SqlConnection;

// Facade for the settings page and callers that need the file's location.
class DatabaseConnection {
public:
    static std::shared_ptr<SqlConnection> open(const std::optional<QString>& businessId = std::nullopt);
    static QString getDatabaseFilePath();
    static QString getDatabasesDirectoryPath();
    static QString resolveDatabaseName();
};
