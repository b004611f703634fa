/*
 * Checks the tables, constraints and seeded tax rates of the database that AppDatabase::database()
 * opens. That call creates, completes and seeds the file, so the tests of a new file start with
 * it, while two others first place a retailer.db of their own in the support folder. The schema is
 * read back from SQLite and compared with ExpectedSchema; the constraints are tried out with real
 * inserts.
 */
#include "core/database/app_database.h"
#include "core/database/derived_tables.h"
#include "core/database/gst_tax_rates_seeder.h"
#include "core/database/sql_connection.h"
#include "core/database/sql_error.h"
#include "core/database/sql_transaction.h"
#include "core/utils/id_generator.h"
#include "expected_schema.h"
#include "support/platform_fixture.h"

#include <QDir>
#include <QFile>
#include <QSet>

namespace {
class SchemaTest : public PlatformFixture {
protected:
    // Only builds the path. The folder need not exist yet, so a test that writes there before the
    // first opening must create it.
    QString supportFile(const QString& name) const {
        return QDir(folders.applicationSupport()).filePath(name);
    }

    // Keeps the order, because for a new file the order of tables and columns is part of what is
    // checked.
    static std::vector<std::string> strings(const QStringList& list) {
        std::vector<std::string> out;
        for (const QString& s : list)
            out.push_back(s.toStdString());
        return out;
    }
};
} // namespace

TEST_F(SchemaTest, NewFileHasEveryTableColumnByColumnWithItsReferences) {
    auto db = AppDatabase::instance().database();
    EXPECT_EQ(db->queryValue(QStringLiteral("PRAGMA user_version")).integer(), 11);
    // Ends the test if the tables differ, since the column comparisons below would mostly repeat
    // the same failure.
    ASSERT_EQ(strings(ExpectedSchema::actualTableNames(*db)), strings(ExpectedSchema::tableNames()));
    for (const QString& table : ExpectedSchema::tableNames())
        EXPECT_EQ(strings(ExpectedSchema::actualColumns(*db, table)), strings(ExpectedSchema::columns(table)))
            << table.toStdString();
    EXPECT_EQ(strings(ExpectedSchema::actualReferences(*db)), strings(ExpectedSchema::references()));
    EXPECT_EQ(strings(ExpectedSchema::actualUniqueColumns(*db)), strings(ExpectedSchema::uniqueColumns()));
    // A new file must have the whole list of indexes.
    EXPECT_EQ(strings(ExpectedSchema::actualIndexes(*db)), strings(ExpectedSchema::indexes()));
    // Beside the schema, and only under their own prefix: the program's derived objects.
    QStringList derived;
    // ESCAPE makes the underscore literal; unescaped, it would match any single character.
    for (const auto& row :
         db->query(QStringLiteral("SELECT name FROM sqlite_master WHERE name LIKE 'derived\\_%' "
                                  "ESCAPE '\\' ORDER BY name")))
        derived.append(row.value(QStringLiteral("name")).toText());
    QStringList expectedDerived = DerivedTables::objectNames();
    // Sorted to match the ORDER BY name of the query above.
    expectedDerived.sort();
    EXPECT_EQ(strings(derived), strings(expectedDerived));
}

TEST_F(SchemaTest, NewFileHoldsTheSevenSlabsWithOneTimestampAndDistinctIds) {
    auto db = AppDatabase::instance().database();
    // Ordering by rowid follows the order of insertion, so the slabs are also checked for their
    // sequence.
    const auto rows = db->query(QStringLiteral("SELECT * FROM gst_tax_rates ORDER BY rowid"));
    struct Slab {
        double rate, cgst, sgst, igst;
        const char* description;
    };
    // CGST and SGST are each half of the rate and IGST is all of it: 5 gives 2.5, 2.5 and 5. These
    // numbers are exact in binary, so comparing doubles for equality works.
    const Slab slabs[] = {
        {0, 0, 0, 0, "Nil Rated (0%)"},
        {0.25, 0.125, 0.125, 0.25, "Special Rate (0.25%) - Precious Stones"},
        {3, 1.5, 1.5, 3, "Special Rate (3%) - Gold & Silver"},
        {5, 2.5, 2.5, 5, "Standard Low (5%)"},
        {12, 6, 6, 12, "Standard Middle (12%)"},
        {18, 9, 9, 18, "Standard Standard (18%)"},
        {28, 14, 14, 28, "Standard High (28%)"},
    };
    // The loop reads rows 0 to 6 by index, so a shorter result must end the test here.
    ASSERT_EQ(rows.size(), 7);
    QSet<QString> ids;
    for (int i = 0; i < 7; ++i) {
        const RowMap& row = rows[i];
        SCOPED_TRACE(slabs[i].description);
        EXPECT_EQ(row["rate"].toDouble(), slabs[i].rate);
        EXPECT_EQ(row["cgst_rate"].toDouble(), slabs[i].cgst);
        EXPECT_EQ(row["sgst_rate"].toDouble(), slabs[i].sgst);
        EXPECT_EQ(row["igst_rate"].toDouble(), slabs[i].igst);
        // The fallback of -1 keeps a value that is not a number from passing as the expected 0.
        EXPECT_EQ(row["cess_rate"].toDouble(-1), 0.0);
        EXPECT_EQ(row["description"].text(), QLatin1String(slabs[i].description));
        EXPECT_EQ(row["effective_from"].text(), QStringLiteral("2017-07-01"));
        EXPECT_TRUE(row["effective_to"].isNull());
        EXPECT_EQ(row["is_active"].integer(), 1);
        // Holds only if the seeder takes its time from the fixture's clock and that clock has not
        // moved since the opening.
        EXPECT_EQ(row["created_at"].integer(), clock.nowMs());
        EXPECT_EQ(row["updated_at"].integer(), clock.nowMs());
        EXPECT_TRUE(IdGenerator::isValid(row["id"].text()));
        ids.insert(row["id"].text());
    }
    // A set drops duplicates, so seven entries remain only if all ids differ.
    EXPECT_EQ(ids.size(), 7);
}

// SQLite leaves foreign keys unenforced by default, so the refusals of NOPE also show that the
// opened connection has enforcement switched on.
TEST_F(SchemaTest, ConstraintsRefuseUnknownReferencesAndDuplicatesButPassNulls) {
    auto db = AppDatabase::instance().database();
    // The rows that the cases build on: P1 and G1 can be referred to, while INV-1 and SKU-1 are
    // already taken.
    db->executeScript(QStringLiteral(
        "INSERT INTO products (id, name, sku) VALUES ('P1', 'Tea', 'SKU-1');"
        "INSERT INTO gst_registrations (id, legal_name, state_code, state_name) VALUES ('G1', 'Shop', '27', "
        "'X');"
        "INSERT INTO sales (id, invoice_number, sale_date, total_amount, base_amount, tax_amount) "
        "VALUES ('S1', 'INV-1', '2026-01-01', 1, 1, 0);"));
    struct Case {
        const char* sql;
        bool accepted;
    };
    // The cases share one database, so accepted rows stay for the later ones. Each refused insert
    // uses a new id and has one reason to fail: B1 names an unknown product, S5 repeats INV-1. S4
    // passes because a NULL reference is not checked.
    const Case cases[] = {
        {"INSERT INTO product_batches (id, product_id, batch_number) VALUES ('B1', 'NOPE', 'b')", false},
        {"INSERT INTO product_batches (id, product_id, batch_number) VALUES ('B2', 'P1', 'b')", true},
        {"INSERT INTO sales (id, invoice_number, sale_date, total_amount, base_amount, tax_amount, "
         "gst_registration_id) VALUES ('S2', 'INV-2', '2026-01-01', 1, 1, 0, 'NOPE')",
         false},
        {"INSERT INTO sales (id, invoice_number, sale_date, total_amount, base_amount, tax_amount, "
         "gst_registration_id) VALUES ('S3', 'INV-3', '2026-01-01', 1, 1, 0, 'G1')",
         true},
        {"INSERT INTO sales (id, invoice_number, sale_date, total_amount, base_amount, tax_amount, "
         "gst_registration_id, customer_id) VALUES ('S4', 'INV-4', '2026-01-01', 1, 1, 0, NULL, NULL)",
         true},
        {"INSERT INTO sales (id, invoice_number, sale_date, total_amount, base_amount, tax_amount) "
         "VALUES ('S5', 'INV-1', '2026-01-02', 1, 1, 0)",
         false},
        {"INSERT INTO products (id, name, sku) VALUES ('P2', 'Coffee', 'SKU-1')", false},
        {"INSERT INTO products (id, name, sku) VALUES ('P3', 'Coffee', 'SKU-2')", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        if (c.accepted)
            EXPECT_NO_THROW(db->execute(QString::fromLatin1(c.sql)));
        else
            EXPECT_THROW(db->execute(QString::fromLatin1(c.sql)), SqlError);
    }
}

TEST_F(SchemaTest, SeedAddsNothingOnceAnySlabIsPresent) {
    // A version-0 file that already holds the rate table (with one inactive row): the open keeps the
    // table as it is and creates the rest.
    const QString path = supportFile(QStringLiteral("retailer.db"));
    // SQLite creates a missing file but not a missing folder.
    QDir().mkpath(folders.applicationSupport());
    {
        // The block ends this connection before AppDatabase opens the same file.
        SqlConnection old(path);
        old.executeScript(QStringLiteral(
            "CREATE TABLE gst_tax_rates (id TEXT PRIMARY KEY, rate REAL NOT NULL, cgst_rate REAL NOT NULL, "
            "sgst_rate REAL NOT NULL, igst_rate REAL NOT NULL, cess_rate REAL NOT NULL DEFAULT 0, "
            "effective_from TEXT, effective_to TEXT, description TEXT, is_active INTEGER NOT NULL DEFAULT 1, "
            "created_at INTEGER, updated_at INTEGER);"
            "INSERT INTO gst_tax_rates (id, rate, cgst_rate, sgst_rate, igst_rate, is_active) "
            "VALUES ('R1', 40, 20, 20, 40, 0);"));
    }
    auto db = AppDatabase::instance().database();
    // The one row is inactive and still counts as present. A seeder that looked for active rows
    // only would add seven and give 8.
    EXPECT_EQ(db->queryValue(QStringLiteral("SELECT COUNT(*) FROM gst_tax_rates")).integer(), 1);
    // The existing rate table is among the 24; the opening added the others.
    EXPECT_EQ(ExpectedSchema::actualTableNames(*db).size(), 24);

    db->execute(QStringLiteral("UPDATE gst_tax_rates SET is_active = 1"));
    // Calls the seeder directly, now with an active row, to show that running it again adds
    // nothing either.
    withTransaction(*db, [](SqlConnection& c) { GstTaxRatesSeeder::seed(c); });
    EXPECT_EQ(db->queryValue(QStringLiteral("SELECT COUNT(*) FROM gst_tax_rates")).integer(), 1);
}

// The existing sales table is not replaced, so an index on a column it lacks cannot be created.
// Whatever the opening made before that point must be rolled back.
TEST_F(SchemaTest, ExistingTableWithoutAnIndexedColumnFailsTheOpenAndLeavesTheFile) {
    const QString path = supportFile(QStringLiteral("retailer.db"));
    QDir().mkpath(folders.applicationSupport());
    SqlConnection(path).executeScript(QStringLiteral("CREATE TABLE sales (id TEXT PRIMARY KEY, note TEXT)"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    // An open QFile cannot be opened again. Closing it here lets the second open succeed and read
    // from the start.
    file.close();

    EXPECT_THROW(AppDatabase::instance().database(), SqlError);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}
