#pragma once

class SqlConnection;

// Brings a file at an older schema version to the current one, step by step, inside the open
// transaction of the file.
class MigrationRunner {
public:
    static void onUpgrade(SqlConnection& db, int oldVersion, int newVersion);
};
