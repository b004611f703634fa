#include "core/database/migration_runner.h"

#include "core/database/sql_error.h"

void MigrationRunner::onUpgrade(SqlConnection&, int oldVersion, int newVersion) {
    throw SqlError(QStringLiteral("Upgrading a database file from schema version %1 to %2 is not supported yet.")
                       .arg(oldVersion)
                       .arg(newVersion));
}
