#include "core/database/migration_utils.h"

#include "core/database/schema_definitions.h"
#include "core/database/sql_connection.h"
#include "core/database/sql_error.h"

#include <sqlite3.h>

namespace {
// SQLITE_ERROR is what SQLite reports for a statement that does not fit the schema. Anything else
// (a full disk, an I/O error) may already have ended the open transaction, so it must not be ignored.
bool isSchemaMismatch(const SqlError& error) {
    return (error.code() & 0xFF) == SQLITE_ERROR;
}
} // namespace

void MigrationUtils::safeAddColumn(SqlConnection& db, const QString& table, const QString& columnDefinition) {
    try {
        db.executeScript(QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" ADD COLUMN ") +
                         columnDefinition + QLatin1Char(';'));
    } catch (const SqlError& error) {
        if (!isSchemaMismatch(error) || !error.message().startsWith(QLatin1String("duplicate column name")))
            throw;
    }
}

void MigrationUtils::createUpgradeIndexes(SqlConnection& db) {
    for (const QString& statement : SchemaDefinitions::upgradeIndexStatements()) {
        try {
            db.executeScript(statement);
        } catch (const SqlError& error) {
            if (!isSchemaMismatch(error))
                throw;
        }
    }
}
