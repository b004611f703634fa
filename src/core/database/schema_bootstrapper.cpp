/*
 * Creates the tables, then the indexes, which need their tables to exist, and then seeds the tax
 * rates, all under one SqlTransaction. An exception at any step leaves before commit() is reached.
 */
#include "core/database/schema_bootstrapper.h"

#include "core/database/gst_tax_rates_seeder.h"
#include "core/database/schema_definitions.h"
#include "core/database/sql_connection.h"
#include "core/database/sql_transaction.h"

void SchemaBootstrapper::createSchema(SqlConnection& db, int) {
    SqlTransaction transaction(db);
    for (const QString& table : SchemaDefinitions::tableNames())
        db.executeScript(SchemaDefinitions::createTable(table));
    for (const QString& index : SchemaDefinitions::indexStatements())
        db.executeScript(index);
    GstTaxRatesSeeder::seed(db);
    transaction.commit();
}
