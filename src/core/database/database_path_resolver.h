#pragma once

#include <QString>

#include <memory>
#include <optional>

class SqlConnection;

// Which file holds a business's data, and in which folder.
class DatabasePathResolver {
public:
    // "retailer_biz_<id>.db" for the first non-blank of the two ids (trimmed, every UTF-16 code unit
    // other than an ASCII letter, digit, "_" or "-" replaced by "_"), else "retailer.db". The rule keeps
    // every name inside the folder.
    static QString resolveDatabaseName(const std::optional<QString>& businessId,
                                       const std::optional<QString>& fallbackId = std::nullopt);

    // The folder to open files in, after the one-time copy of an earlier "retailer.db" and creating
    // the folder when missing.
    static QString resolveAndPrepareFolder();

    // The open file's folder, or the folder files would be opened in. Creates and copies nothing.
    static QString getDatabasesDirectoryPath(const std::shared_ptr<SqlConnection>& handle);
    static QString getDatabaseFilePath(const std::optional<QString>& businessId,
                                       const std::shared_ptr<SqlConnection>& handle);
};
