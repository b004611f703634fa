#include "core/database/schema_bootstrapper.h"

#include "core/database/sql_connection.h"

void SchemaBootstrapper::createSchema(SqlConnection&, int) {
}
