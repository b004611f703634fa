#pragma once

class SqlConnection;

// Brings a file at an older schema version to the current one, step by step, inside the open
// transaction of the file: every step of one upgrade is committed together with the new version,
// or nothing is.
class MigrationRunner {
public:
    // Throws SqlError when a step fails or when called outside a transaction.
    static void onUpgrade(SqlConnection& db, int oldVersion, int newVersion);

private:
    static void migrateToV2(SqlConnection& db);
    static void migrateToV3(SqlConnection& db);
    static void migrateToV5Sync(SqlConnection& db);
    static void migrateToV6Payments(SqlConnection& db);
    static void migrateToV7Transfers(SqlConnection& db);
    static void migrateToV8Condition(SqlConnection& db);
    static void migrateToV9Phones(SqlConnection& db);
    static void migrateToV10Conflicts(SqlConnection& db);
    // The place of each line on its document (sale, credit note, purchase).
    static void migrateToV11LineNumbers(SqlConnection& db);
};
