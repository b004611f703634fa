/*
 * Raises a file's schema by running, in ascending order, the steps above its old version. Steps
 * add columns through safeAddColumn, which tolerates a column already present, or create tables
 * from the current schema definitions; version 4 rebuilds the file with ULID keys. Because that
 * rebuild uses the current definitions too, later steps can meet columns that already exist. They
 * all work inside the caller's open transaction, and the new version number is not stored here.
 */
#include "core/database/migration_runner.h"

#include "core/database/gst_tax_rates_seeder.h"
#include "core/database/migration_utils.h"
#include "core/database/migrations/ulid_migration.h"
#include "core/database/schema_definitions.h"
#include "core/database/sql_connection.h"
#include "core/database/sql_error.h"
#include "core/database/sql_transaction.h"

#include <QDebug>

namespace {
// Each definition is SQL text placed behind ADD COLUMN. SQLite accepts a NOT NULL column there
// only with a non-null default, and rows already in the table read that default: an old sale
// becomes an INTRA_STATE TAX_INVOICE with zero tax amounts. Files past version 3 do not run this
// list again, so a new column needs a new step.
struct AddedColumns {
    const char* table;
    QList<const char*> definitions;
};

// The GST columns version 3 added to every line table (sale, purchase and return lines).
const QList<const char*> kLineColumns = {"hsn_code TEXT",
                                         "tax_category TEXT NOT NULL DEFAULT 'TAXABLE'",
                                         "discount_type TEXT NOT NULL DEFAULT 'NONE'",
                                         "discount_value REAL NOT NULL DEFAULT 0",
                                         "discount_amount REAL NOT NULL DEFAULT 0",
                                         "taxable_value REAL NOT NULL DEFAULT 0",
                                         "gst_rate REAL NOT NULL DEFAULT 0",
                                         "cgst_rate REAL NOT NULL DEFAULT 0",
                                         "cgst_amount REAL NOT NULL DEFAULT 0",
                                         "sgst_rate REAL NOT NULL DEFAULT 0",
                                         "sgst_amount REAL NOT NULL DEFAULT 0",
                                         "igst_rate REAL NOT NULL DEFAULT 0",
                                         "igst_amount REAL NOT NULL DEFAULT 0",
                                         "cess_rate REAL NOT NULL DEFAULT 0",
                                         "cess_amount REAL NOT NULL DEFAULT 0",
                                         "tax_amount REAL NOT NULL DEFAULT 0",
                                         "total_amount REAL NOT NULL DEFAULT 0"};

// The GST columns version 3 added to the tables that existed before it.
const AddedColumns kGstColumns[] = {
    {"products",
     {"hsn_code TEXT", "sac_code TEXT", "tax_category TEXT NOT NULL DEFAULT 'TAXABLE'",
      "gst_rate REAL NOT NULL DEFAULT 0", "cess_rate REAL NOT NULL DEFAULT 0"}},
    {"customers",
     {"gstin TEXT", "gst_registration_type TEXT DEFAULT 'UNREGISTERED'", "state_code TEXT", "state_name TEXT",
      "pincode TEXT"}},
    {"suppliers",
     {"gstin TEXT", "registration_type TEXT DEFAULT 'REGULAR'", "state_code TEXT", "state_name TEXT",
      "pincode TEXT"}},
    {"sales",
     {"gst_registration_id INTEGER", "document_type TEXT NOT NULL DEFAULT 'TAX_INVOICE'",
      "supply_type TEXT NOT NULL DEFAULT 'INTRA_STATE'", "place_of_supply_state_code TEXT",
      "place_of_supply_state_name TEXT", "customer_gstin TEXT", "customer_name_snapshot TEXT",
      "customer_state_code TEXT", "customer_state_name TEXT", "reverse_charge INTEGER NOT NULL DEFAULT 0",
      "taxable_amount REAL NOT NULL DEFAULT 0", "cgst_amount REAL NOT NULL DEFAULT 0",
      "sgst_amount REAL NOT NULL DEFAULT 0", "igst_amount REAL NOT NULL DEFAULT 0",
      "cess_amount REAL NOT NULL DEFAULT 0", "round_off REAL NOT NULL DEFAULT 0",
      "discount_type TEXT NOT NULL DEFAULT 'NONE'", "discount_value REAL NOT NULL DEFAULT 0",
      "discount_amount REAL NOT NULL DEFAULT 0"}},
    {"sale_items", kLineColumns},
    {"purchases",
     {"gst_registration_id INTEGER", "document_type TEXT NOT NULL DEFAULT 'TAX_INVOICE'",
      "supplier_gstin TEXT", "supplier_name_snapshot TEXT", "supplier_state_code TEXT",
      "supplier_state_name TEXT", "supply_type TEXT NOT NULL DEFAULT 'INTRA_STATE'",
      "place_of_supply_state_code TEXT", "place_of_supply_state_name TEXT",
      "reverse_charge INTEGER NOT NULL DEFAULT 0", "taxable_amount REAL NOT NULL DEFAULT 0",
      "cgst_amount REAL NOT NULL DEFAULT 0", "sgst_amount REAL NOT NULL DEFAULT 0",
      "igst_amount REAL NOT NULL DEFAULT 0", "cess_amount REAL NOT NULL DEFAULT 0",
      "itc_eligibility TEXT NOT NULL DEFAULT 'ELIGIBLE'"}},
    {"purchase_items", kLineColumns + QList<const char*>{"itc_eligibility TEXT NOT NULL DEFAULT 'ELIGIBLE'",
                                                         "itc_cgst_amount REAL NOT NULL DEFAULT 0",
                                                         "itc_sgst_amount REAL NOT NULL DEFAULT 0",
                                                         "itc_igst_amount REAL NOT NULL DEFAULT 0",
                                                         "itc_cess_amount REAL NOT NULL DEFAULT 0"}},
    {"sales_returns",
     {"document_type TEXT NOT NULL DEFAULT 'CREDIT_NOTE'", "credit_note_number TEXT",
      "original_invoice_number TEXT", "original_invoice_date TEXT", "original_sale_id INTEGER",
      "customer_gstin TEXT", "customer_name_snapshot TEXT", "supply_type TEXT NOT NULL DEFAULT 'INTRA_STATE'",
      "place_of_supply_state_code TEXT", "place_of_supply_state_name TEXT",
      "taxable_amount REAL NOT NULL DEFAULT 0", "cgst_amount REAL NOT NULL DEFAULT 0",
      "sgst_amount REAL NOT NULL DEFAULT 0", "igst_amount REAL NOT NULL DEFAULT 0",
      "cess_amount REAL NOT NULL DEFAULT 0"}},
    {"sales_return_items", kLineColumns},
};

// Runs one statement per column, as SQLite adds a single column per ALTER TABLE. A name already
// present is skipped without comparing its type or default; a missing table throws.
void addColumns(SqlConnection& db, const char* table, const QList<const char*>& definitions) {
    for (const char* definition : definitions)
        MigrationUtils::safeAddColumn(db, QLatin1String(table), QLatin1String(definition));
}

// Uses the current definition, not the one of the step's own version, so a table made here can
// already hold columns that a later step adds.
void createTables(SqlConnection& db, const QStringList& tables) {
    for (const QString& table : tables)
        db.executeScript(SchemaDefinitions::createTable(table));
}

// Fills the payment columns of rows written before they existed: a credit document is wholly due,
// any other was paid in full.
void fillPayments(SqlConnection& db, const QString& table) {
    // Only rows with both amounts still 0 are touched, so rows already filled keep their values. A
    // credit sale of 500 gets paid 0, due 500 and 'unpaid'; a cash sale of 500 gets paid 500, due
    // 0 and 'paid'. A null payment_method does not equal 'credit' and counts as paid.
    db.executeScript(
        QStringLiteral("UPDATE ") + table +
        QStringLiteral(" SET "
                       "paid_amount = CASE WHEN payment_method = 'credit' THEN 0 ELSE total_amount END, "
                       "due_amount = CASE WHEN payment_method = 'credit' THEN total_amount ELSE 0 END, "
                       "payment_status = CASE WHEN payment_method = 'credit' THEN 'unpaid' ELSE 'paid' END "
                       "WHERE paid_amount = 0 AND due_amount = 0"));
}
} // namespace

void MigrationRunner::onUpgrade(SqlConnection& db, int oldVersion, int newVersion) {
    // Without the caller's transaction a failing step would leave a half-upgraded file behind.
    if (!db.inTransaction())
        throw SqlError(QStringLiteral("A schema upgrade must run inside the transaction of the open."));
    qInfo().noquote() << QStringLiteral("Upgrading database from v%1 to v%2").arg(oldVersion).arg(newVersion);
    // Separate ifs, not an else chain, so one call walks the whole way: a file at version 8 runs
    // steps 9, 10 and 11, and one at 11 runs none. newVersion appears only in the log line and
    // does not stop the steps early.
    if (oldVersion < 2)
        migrateToV2(db);
    if (oldVersion < 3)
        migrateToV3(db);
    // Has to follow step 3, because the rebuild translates columns that step adds, such as
    // gst_registration_id and original_sale_id.
    if (oldVersion < 4)
        UlidMigration::migrateToV4Ulid(db);
    if (oldVersion < 5)
        migrateToV5Sync(db);
    if (oldVersion < 6)
        migrateToV6Payments(db);
    if (oldVersion < 7)
        migrateToV7Transfers(db);
    if (oldVersion < 8)
        migrateToV8Condition(db);
    if (oldVersion < 9)
        migrateToV9Phones(db);
    if (oldVersion < 10)
        migrateToV10Conflicts(db);
    if (oldVersion < 11)
        migrateToV11LineNumbers(db);
}

void MigrationRunner::migrateToV2(SqlConnection& db) {
    // Opens no transaction of its own and relies on the one onUpgrade demands. Existing products
    // read 'Piece' as their unit afterwards.
    addColumns(db, "products", {"unit TEXT DEFAULT 'Piece'", "deleted_at INTEGER"});
    for (const char* table : {"customers", "suppliers", "purchases", "sales", "inventory_movements"})
        addColumns(db, table, {"deleted_at INTEGER"});
}

void MigrationRunner::migrateToV3(SqlConnection& db) {
    withTransaction(db, [](SqlConnection& c) {
        // The order matters: the rate table must exist before the seeder counts its rows, and the
        // columns must exist before the index run, which silently skips an index whose column is
        // absent.
        createTables(c, {QStringLiteral("gst_registrations"), QStringLiteral("gst_tax_rates"),
                         QStringLiteral("gst_documents"), QStringLiteral("gst_adjustments")});
        GstTaxRatesSeeder::seed(c);
        // None of these tables is created in this step, so one missing from the file ends the
        // upgrade.
        for (const auto& added : kGstColumns)
            addColumns(c, added.table, added.definitions);
        MigrationUtils::createUpgradeIndexes(c);
    });
}

void MigrationRunner::migrateToV5Sync(SqlConnection& db) {
    withTransaction(db, [](SqlConnection& c) {
        createTables(c, {QStringLiteral("sync_outbox"), QStringLiteral("sync_meta")});
        // Comes after the tables, so an index that was skipped earlier for lack of them is made
        // now.
        MigrationUtils::createUpgradeIndexes(c);
    });
}

void MigrationRunner::migrateToV6Payments(SqlConnection& db) {
    withTransaction(db, [](SqlConnection& c) {
        // Existing rows first read as 'paid' with 0 paid and 0 due. fillPayments finds them by
        // that pair of zeros, so it has to run after the columns are added.
        for (const char* table : {"sales", "purchases"})
            addColumns(c, table,
                       {"paid_amount REAL NOT NULL DEFAULT 0", "due_amount REAL NOT NULL DEFAULT 0",
                        "payment_status TEXT NOT NULL DEFAULT 'paid'"});
        fillPayments(c, QStringLiteral("sales"));
        fillPayments(c, QStringLiteral("purchases"));
    });
}

void MigrationRunner::migrateToV7Transfers(SqlConnection& db) {
    withTransaction(db, [](SqlConnection& c) {
        // Added before the index run, so that an index over this column would not be skipped.
        addColumns(c, "product_batches", {"donor_id TEXT"});
        createTables(c, {QStringLiteral("partner_transfers")});
        MigrationUtils::createUpgradeIndexes(c);
    });
}

void MigrationRunner::migrateToV8Condition(SqlConnection& db) {
    // Nullable and without a default, so existing movements show no condition instead of an
    // assumed one.
    withTransaction(db, [](SqlConnection& c) { addColumns(c, "inventory_movements", {"condition TEXT"}); });
}

void MigrationRunner::migrateToV9Phones(SqlConnection& db) {
    // A transfer table made by a release that lacked the phone columns gets them here; one made by
    // the version-7 step already has them.
    withTransaction(db, [](SqlConnection& c) {
        addColumns(c, "partner_transfers", {"donor_business_phone TEXT", "receiver_business_phone TEXT"});
    });
}

void MigrationRunner::migrateToV10Conflicts(SqlConnection& db) {
    // UlidMigration leaves this table out of its rebuild, so a file coming from version 3 gets it
    // here.
    withTransaction(db, [](SqlConnection& c) { createTables(c, {QStringLiteral("sync_conflicts")}); });
}

void MigrationRunner::migrateToV11LineNumbers(SqlConnection& db) {
    // Lines written before keep none: they are read in the order the file holds them.
    withTransaction(db, [](SqlConnection& c) {
        // DocumentLineOrder writes and sorts by this column under the same name, so the two must
        // change together. Old lines hold null, tie with each other and fall back to rowid.
        for (const char* table : {"sale_items", "sales_return_items", "purchase_items"})
            addColumns(c, table, {"line_number INTEGER"});
    });
}
