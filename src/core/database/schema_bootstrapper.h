#pragma once

class SqlConnection;

// The schema of a new file at version 11: the 24 tables, the 21 indexes and the tax-rate slabs.
class SchemaBootstrapper {
public:
    // Runs inside the open transaction of the file; the version argument is not used.
    static void createSchema(SqlConnection& db, int version);
};
