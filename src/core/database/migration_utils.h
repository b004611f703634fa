#pragma once

#include <QString>

class SqlConnection;

// Helpers shared by the upgrade steps. They run on the connection inside the open transaction.
class MigrationUtils {
public:
    // ALTER TABLE ... ADD COLUMN. A file that already has the column is fine (steps tolerate files
    // that are partly upgraded); every other failure, such as a missing table, is thrown, because
    // carrying on would store version 11 over an incomplete schema.
    static void safeAddColumn(SqlConnection& db, const QString& table, const QString& columnDefinition);

    // The index list the upgrade steps share. An index whose table or column does not exist yet is
    // skipped (a later step's run creates it); a failure of the file itself is thrown.
    static void createUpgradeIndexes(SqlConnection& db);
};
