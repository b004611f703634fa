/*
 * Writes database files of schema versions 1, 3, 5 and 8, opens them through
 * AppDatabase::switchBusiness, and checks what the upgrade made of them. A test first lets a
 * LegacyFiles writer fill the path that fileOf gives and then calls open with the same business
 * name, since the opening is what runs the upgrade. Results are read back with SQL and compared
 * with ExpectedSchema or with literal values. Rows that got new ids are found through values the
 * upgrade keeps, such as a SKU or an invoice number. The last test covers openings that throw and
 * must leave the file as it was.
 */
#include "core/database/app_database.h"
#include "core/database/sql_connection.h"
#include "core/database/sql_error.h"
#include "core/utils/id_generator.h"
#include "expected_schema.h"
#include "legacy_files.h"
#include "support/platform_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

// Readable failures: a cell prints as its storage class and value.
void PrintTo(const SqlValue& value, std::ostream* out) {
    // Indexed by the number of SqlValue's type, so the order must match that enumeration. A type
    // added there needs an entry here, or the lookup reads past the array.
    static const char* const types[] = {"null", "integer", "real", "text", "blob"};
    *out << types[static_cast<int>(value.type())] << ' ' << value.toText().toStdString();
}

namespace {
class MigrationTest : public PlatformFixture {
protected:
    // Must give the same path that switchBusiness derives: business "v1" is retailer_biz_v1.db. If
    // the two drift apart, the opening no longer meets the file the test wrote.
    QString fileOf(const QString& business) const {
        return QDir(folders.applicationSupport())
            .filePath(QStringLiteral("retailer_biz_%1.db").arg(business));
    }
    // Uses the program's own way of opening rather than a bare SqlConnection, because only this
    // one upgrades the file. A failed upgrade reaches the caller as an SqlError.
    static std::shared_ptr<SqlConnection> open(const QString& business) {
        return AppDatabase::instance().switchBusiness(business);
    }
    // A file that cannot be opened gives an empty array, just like an empty file. A caller that
    // compares contents must first assert that the array is not empty, or two failed reads would
    // count as equal.
    static QByteArray bytes(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Gives the first row, or an empty map when nothing matches. No order is imposed, so the query
    // should match a single row.
    static RowMap row(SqlConnection& db, const QString& sql, const QList<SqlValue>& values = {}) {
        const auto rows = db.query(sql, values);
        return rows.isEmpty() ? RowMap() : rows.first();
    }
    // Table and column go into the SQL text because SQLite binds values only, not names; the key
    // is bound. The column must be one whose values survive the upgrade.
    static QString idWhere(SqlConnection& db, const QString& table, const QString& column,
                           const QString& key) {
        return db.queryValue(QStringLiteral("SELECT id FROM %1 WHERE %2 = ?").arg(table, column), {key})
            .toText();
    }
    // The case comparison tells ids made by the upgrade from a ULID kept from the old file in
    // lower case, which a validity check alone need not do.
    static bool isNewUpperCaseId(const QString& id) { return IdGenerator::isValid(id) && id == id.toUpper(); }
    // Takes a copy, so the caller's list keeps its order. The std::string items print readably in
    // a failed comparison.
    static std::vector<std::string> sorted(QStringList list) {
        list.sort();
        std::vector<std::string> out;
        for (const QString& s : list)
            out.push_back(s.toStdString());
        return out;
    }
};
} // namespace

TEST_F(MigrationTest, EveryOldVersionEndsAtNineWithTheTablesAndColumnsItsStepsGiveIt) {
    // write creates the old file at the given path. appended names columns in the order in which
    // the upgrade adds them, because that order decides where they end up.
    struct Case {
        const char* name;
        std::function<void(const QString&)> write;
        // Columns that an upgrade step appends with ADD COLUMN sit at the end of their table rather
        // than where a new file declares them.
        QList<QPair<QString, QStringList>> appended;
        // Set where the old file already has the columns the upgrade would add, so the stored
        // CREATE statements must come out unchanged.
        bool schemaUnchanged;
    };
    // Versions 1 and 3 list no appended columns: their upgraded tables must have the declared
    // column order throughout.
    const Case cases[] = {
        {"v1", [](const QString& p) { LegacyFiles::writeVersion1(p); }, {}, false},
        {"v3", [](const QString& p) { LegacyFiles::writeVersion3(p); }, {}, false},
        {"v5",
         [](const QString& p) { LegacyFiles::writeVersion5(p); },
         {{QStringLiteral("sales"), {"paid_amount", "due_amount", "payment_status"}},
          {QStringLiteral("product_batches"), {"donor_id"}},
          {QStringLiteral("inventory_movements"), {"condition"}}},
         false},
        {"v8",
         [](const QString& p) { LegacyFiles::writeVersion8(p, false); },
         {{QStringLiteral("partner_transfers"), {"donor_business_phone", "receiver_business_phone"}}},
         false},
        {"v8phones", [](const QString& p) { LegacyFiles::writeVersion8(p, true); }, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString business = QLatin1String(c.name);
        c.write(fileOf(business));
        // The program's own derived objects are made on every opening and are not the schema's.
        const QString schemaSql =
            QStringLiteral("SELECT type, name, sql FROM sqlite_master "
                           "WHERE name NOT LIKE 'derived\\_%' ESCAPE '\\' ORDER BY name");
        // The temporary connection lives for this statement only and is gone before the upgrade
        // opens the file. In the query, ESCAPE makes the underscore literal; as a plain LIKE
        // wildcard it would also exclude names with another character after "derived".
        const QList<RowMap> schemaBefore = SqlConnection(fileOf(business)).query(schemaSql);

        auto db = open(business);
        // SQLite keeps user_version in the file itself. Whatever the starting version, the file
        // must end at this one number.
        EXPECT_EQ(db->queryValue(QStringLiteral("PRAGMA user_version")).integer(), 11);
        EXPECT_EQ(sorted(ExpectedSchema::actualTableNames(*db)), sorted(ExpectedSchema::tableNames()));
        for (const QString& table : ExpectedSchema::tableNames()) {
            // Starts from the order a new file declares; the loop below then moves the appended
            // columns of this table to the end.
            QStringList expected = ExpectedSchema::columns(table);
            for (const auto& [appendedTable, columns] : c.appended) {
                if (appendedTable != table)
                    continue;
                for (const QString& column : columns) {
                    // A column line begins with its name and a space. Without the space, a name
                    // would also match a longer one that begins with it.
                    const auto it = std::find_if(expected.begin(), expected.end(), [&](const QString& line) {
                        return line.startsWith(column + QLatin1Char(' '));
                    });
                    // Ends the test for a column that ExpectedSchema does not list, since erasing
                    // end() is undefined behaviour.
                    ASSERT_NE(it, expected.end()) << column.toStdString();
                    // Copied first, because erase invalidates the iterator. Appending one at a
                    // time keeps the listed order: sales ends in paid_amount, due_amount,
                    // payment_status.
                    const QString line = *it;
                    expected.erase(it);
                    expected.append(line);
                }
            }
            // This comparison ignores the order and the next one does not. If only the second
            // fails, the columns are right but stand in the wrong place.
            EXPECT_EQ(sorted(ExpectedSchema::actualColumns(*db, table)), sorted(expected))
                << table.toStdString();
            EXPECT_EQ(ExpectedSchema::actualColumns(*db, table), expected) << table.toStdString();
        }
        EXPECT_EQ(sorted(ExpectedSchema::actualReferences(*db)), sorted(ExpectedSchema::references()));
        // An upgraded file must hold exactly the first 18 of the listed indexes, so the order of
        // ExpectedSchema::indexes() matters: an entry inserted among those 18 would push another
        // one out of this check.
        EXPECT_EQ(sorted(ExpectedSchema::actualIndexes(*db)), sorted(ExpectedSchema::indexes().mid(0, 18)));
        if (c.schemaUnchanged) {
            EXPECT_EQ(db->query(schemaSql), schemaBefore);
        }
        // The checks above would also pass if the upgrade had created the tables anew and lost the
        // rows.
        EXPECT_GT(db->queryValue(QStringLiteral("SELECT COUNT(*) FROM products")).integer(), 0);
    }
}

TEST_F(MigrationTest, VersionOneRowsKeepTheirValuesAndGainTheLaterDefaults) {
    LegacyFiles::writeVersion1(fileOf(QStringLiteral("one")));
    auto db = open(QStringLiteral("one"));

    const RowMap product = row(*db, QStringLiteral("SELECT * FROM products WHERE sku = 'TEA-1'"));
    EXPECT_TRUE(isNewUpperCaseId(product["id"].text()));
    EXPECT_EQ(product["unit"].text(), QStringLiteral("Piece")); // the default of the unit column once added
    EXPECT_EQ(product["tax_category"].text(), QStringLiteral("TAXABLE"));
    // The row was read with SELECT *, so a missing key means that the table no longer has the
    // column.
    EXPECT_FALSE(product.contains(QStringLiteral("stock")));

    // The sale is looked up by its invoice number to learn its new id. The sale line, the ledger
    // entry and the stock movement must all carry that id in place of the old integer.
    const QString sale = idWhere(*db, QStringLiteral("sales"), QStringLiteral("invoice_number"), "INV-1");
    const RowMap line = row(*db, QStringLiteral("SELECT * FROM sale_items"));
    EXPECT_EQ(line["sale_id"].text(), sale);
    EXPECT_EQ(line["product_id"], product["id"]);
    EXPECT_EQ(line["batch_id"].text(),
              idWhere(*db, QStringLiteral("product_batches"), "batch_number", "B-1"));
    EXPECT_EQ(db->queryValue(QStringLiteral("SELECT reference_id FROM ledger_entries")).text(), sale);
    EXPECT_EQ(db->queryValue(QStringLiteral("SELECT reference_id FROM inventory_movements")).text(), sale);
    // User ids get no new ULID: the old number stays, now as text.
    EXPECT_EQ(db->queryValue(QStringLiteral("SELECT user_id FROM sales")), SqlValue("2"));

    // Seven is what the seeder puts into an empty rate table. The empty sync_outbox shows that
    // rewriting the old rows queued nothing for sync.
    EXPECT_EQ(db->queryValue(QStringLiteral("SELECT COUNT(*) FROM gst_tax_rates")).integer(), 7);
    EXPECT_EQ(db->queryValue(QStringLiteral("SELECT COUNT(*) FROM godowns")).integer(), 0);
    EXPECT_EQ(db->queryValue(QStringLiteral("SELECT COUNT(*) FROM sync_outbox")).integer(), 0);
    EXPECT_EQ(db->queryValue(QStringLiteral("SELECT COUNT(*) FROM sync_meta")).integer(), 0);
    // The payment fill of the same upgrade: the credit purchase is due, the cash sale paid.
    EXPECT_EQ(row(*db, QStringLiteral("SELECT paid_amount, due_amount, payment_status FROM purchases")),
              (RowMap{{"paid_amount", 0.0}, {"due_amount", 4000.0}, {"payment_status", "unpaid"}}));
    EXPECT_EQ(row(*db, QStringLiteral("SELECT paid_amount, due_amount, payment_status FROM sales")),
              (RowMap{{"paid_amount", 1000.0}, {"due_amount", 0.0}, {"payment_status", "paid"}}));
}

// Expected references are looked up through business keys, so no generated id is written down
// here. Columns that can point to several tables are decided row by row: reference_id becomes the
// sale's id for L-POS and the purchase's for L-PUR, while L-ADJ keeps its 12.
TEST_F(MigrationTest, RekeyingRewritesEveryReferenceToTheNewIdOfTheSameRow) {
    LegacyFiles::writeVersion3(fileOf(QStringLiteral("three")));
    auto db = open(QStringLiteral("three"));
    // Lower case sets this id apart from the ones the upgrade generates, so a replaced or
    // upper-cased id fails the comparisons below.
    const QString registration = QStringLiteral("01hq3zk5b1mnvxw3y8c2d4e6fg");
    // Reads the upgraded rows, so it must not be called before the opening.
    const auto id = [&](const char* table, const char* column, const char* key) {
        return idWhere(*db, QLatin1String(table), QLatin1String(column), QLatin1String(key));
    };
    const QString product = id("products", "sku", "TEA-5");
    const QString batch = id("product_batches", "batch_number", "B-7");
    const QString sale = id("sales", "invoice_number", "INV-12");
    const QString purchase = id("purchases", "invoice_number", "PUR-4");
    const QString creditNote = id("sales_returns", "return_number", "CN-31");
    // Checked before these ids serve as expected values. An empty lookup result could otherwise
    // agree with an equally empty reference.
    for (const QString& newId : {product, batch, sale, purchase, creditNote})
        EXPECT_TRUE(isNewUpperCaseId(newId)) << newId.toStdString();

    // An id that already was a ULID keeps its letter case, and so do the references to it.
    EXPECT_EQ(db->queryValue(QStringLiteral("SELECT id FROM gst_registrations")).text(), registration);

    struct Expectation {
        const char* sql;
        SqlValue value;
    };
    // Absent references come in two forms that must not be mixed up: NULL, written SqlValue(), as
    // for the customer of INV-13, and empty text, as for the batch of the purchase item. A
    // reference that finds no row to follow keeps its old number as text, such as the 99 of
    // L-GONE.
    const Expectation expectations[] = {
        {"SELECT product_id FROM product_batches WHERE batch_number = 'B-7'", product},
        {"SELECT godown_id FROM product_batches WHERE batch_number = 'B-7'", id("godowns", "code", "G2")},
        {"SELECT godown_id FROM product_batches WHERE batch_number = 'B-8'", SqlValue()},
        {"SELECT supplier_id FROM purchases", id("suppliers", "name", "Hill Traders")},
        {"SELECT gst_registration_id FROM purchases", registration},
        {"SELECT user_id FROM purchases", "9"},
        {"SELECT purchase_id FROM purchase_items", purchase},
        {"SELECT product_id FROM purchase_items", product},
        {"SELECT batch_id FROM purchase_items", ""},
        {"SELECT customer_id FROM sales WHERE invoice_number = 'INV-12'", id("customers", "name", "Asha")},
        {"SELECT gst_registration_id FROM sales WHERE invoice_number = 'INV-12'", registration},
        {"SELECT customer_id FROM sales WHERE invoice_number = 'INV-13'", SqlValue()},
        {"SELECT customer_id FROM sales WHERE invoice_number = 'INV-14'", SqlValue()},
        {"SELECT customer_id FROM sales WHERE invoice_number = 'INV-15'", SqlValue()},
        {"SELECT sale_id FROM sale_items", sale},
        {"SELECT product_id FROM sale_items", product},
        {"SELECT batch_id FROM sale_items", batch},
        {"SELECT sale_id FROM sales_returns WHERE return_number = 'CN-31'", sale},
        {"SELECT original_sale_id FROM sales_returns WHERE return_number = 'CN-31'", sale},
        {"SELECT original_sale_id FROM sales_returns WHERE return_number = 'CN-32'",
         id("sales", "invoice_number", "INV-13")},
        {"SELECT user_id FROM sales_returns WHERE return_number = 'CN-31'", "9"},
        {"SELECT sales_return_id FROM sales_return_items", creditNote},
        {"SELECT sale_item_id FROM sales_return_items",
         db->queryValue(QStringLiteral("SELECT id FROM sale_items"))},
        {"SELECT product_id FROM sales_return_items", product},
        {"SELECT batch_id FROM sales_return_items", batch},
        {"SELECT reference_id FROM ledger_entries WHERE reference = 'L-POS'", sale},
        {"SELECT reference_id FROM ledger_entries WHERE reference = 'L-ADJ'", "12"},
        {"SELECT reference_id FROM ledger_entries WHERE reference = 'L-PUR'", purchase},
        {"SELECT reference_id FROM ledger_entries WHERE reference = 'L-GONE'", "99"},
        {"SELECT reference_id FROM ledger_entries WHERE reference = 'L-RET'", creditNote},
        {"SELECT reference_id FROM ledger_entries WHERE reference = 'L-NONE'", "12"},
        {"SELECT product_id FROM inventory_movements WHERE remarks = 'M-SALE'", product},
        {"SELECT batch_id FROM inventory_movements WHERE remarks = 'M-SALE'", batch},
        {"SELECT reference_id FROM inventory_movements WHERE remarks = 'M-SALE'", sale},
        {"SELECT user_id FROM inventory_movements WHERE remarks = 'M-SALE'", "9"},
        {"SELECT approved_by FROM inventory_movements WHERE remarks = 'M-SALE'", "4"},
        {"SELECT batch_id FROM inventory_movements WHERE remarks = 'M-ADJ'", ""},
        {"SELECT reference_id FROM inventory_movements WHERE remarks = 'M-ADJ'", "3"},
        {"SELECT user_id FROM inventory_movements WHERE remarks = 'M-ADJ'", SqlValue()},
        {"SELECT source_id FROM gst_documents WHERE document_number = 'D-SALE'", sale},
        {"SELECT gst_registration_id FROM gst_documents WHERE document_number = 'D-SALE'", registration},
        {"SELECT source_id FROM gst_documents WHERE document_number = 'D-CAPS'", "12"},
        {"SELECT source_id FROM gst_documents WHERE document_number = 'D-PUR'", purchase},
        {"SELECT source_id FROM gst_documents WHERE document_number = 'D-RET'", creditNote},
        {"SELECT reference_id FROM gst_adjustments", "12"},
        {"SELECT created_by FROM gst_adjustments", "9"},
        {"SELECT gst_registration_id FROM gst_adjustments", registration},
        // Values that are not references stay as stored; the columns the old table lacked take
        // their defaults.
        {"SELECT unit FROM products WHERE sku = 'TEA-5'", "Box"},
        {"SELECT hsn_code FROM products WHERE sku = 'TEA-5'", "0902"},
        {"SELECT gst_rate FROM products WHERE sku = 'TEA-5'", 5.0},
        {"SELECT cess_rate FROM products WHERE sku = 'TEA-5'", 0.0},
        {"SELECT current_stock FROM product_batches WHERE batch_number = 'B-7'", 40.0},
        {"SELECT is_primary FROM product_batches WHERE batch_number = 'B-7'", 1},
        {"SELECT id FROM gst_tax_rates", "01HQ3ZK5B1MNVXW3Y8C2D4E6R0"},
    };
    // EXPECT lets the loop go on after a mismatch, and the SQL in the message tells which
    // expectation failed.
    for (const Expectation& e : expectations)
        EXPECT_EQ(db->queryValue(QLatin1String(e.sql)), e.value) << e.sql;

    EXPECT_FALSE(db->tableColumns(QStringLiteral("products")).contains(QStringLiteral("stock")));
    // The lookups above read one value each and would not notice a row that was doubled or
    // dropped; the counts do.
    EXPECT_EQ(db->queryValue(QStringLiteral("SELECT COUNT(*) FROM sales")).integer(), 4);
    EXPECT_EQ(db->queryValue(QStringLiteral("SELECT COUNT(*) FROM ledger_entries")).integer(), 6);
    EXPECT_EQ(db->queryValue(QStringLiteral("SELECT COUNT(*) FROM sync_outbox")).integer(), 0);
    EXPECT_EQ(db->queryValue(QStringLiteral("PRAGMA foreign_key_check")), SqlValue());
}

// With both amounts at zero, the whole total goes to one side: 250 due for a credit row, 250 paid
// for cash or UPI. PU-PART already holds 100 paid and 150 due; filling it as well would lose the
// part payment. Version 5 ids are text already, so rows can be addressed by id.
TEST_F(MigrationTest, PaymentColumnsAreFilledFromThePaymentMethodOnlyWhereBothAmountsAreZero) {
    LegacyFiles::writeVersion5(fileOf(QStringLiteral("five")));
    auto db = open(QStringLiteral("five"));
    struct Case {
        const char* table;
        const char* id;
        double paid;
        double due;
        const char* status;
    };
    const Case cases[] = {
        {"sales", "S-CREDIT", 0, 250, "unpaid"},       {"sales", "S-CASH", 250, 0, "paid"},
        {"purchases", "PU-CREDIT", 0, 250, "unpaid"},  {"purchases", "PU-UPI", 250, 0, "paid"},
        {"purchases", "PU-PART", 100, 150, "partial"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const RowMap r =
            row(*db,
                QStringLiteral("SELECT paid_amount, due_amount, payment_status FROM %1 WHERE id = ?")
                    .arg(QLatin1String(c.table)),
                {c.id});
        // The fallback of -1 equals none of the expected amounts, so a value that is not a number
        // cannot pass as the expected 0.
        EXPECT_EQ(r["paid_amount"].toDouble(-1), c.paid);
        EXPECT_EQ(r["due_amount"].toDouble(-1), c.due);
        EXPECT_EQ(r["payment_status"].text(), QLatin1String(c.status));
    }
}

// Each case makes the upgrade fail for a different reason. Comparing all bytes also catches what a
// look at the version would miss, such as steps that were committed before the failing one.
TEST_F(MigrationTest, FailingUpgradeLeavesTheFileByteForByteAtItsOldVersion) {
    struct Case {
        const char* name;
        std::function<void(const QString&)> write;
    };
    const Case cases[] = {
        // The purchase names a supplier the file does not hold: its new supplier id names no row.
        {"missing_supplier",
         [](const QString& p) {
             // Supplier 77 can be written because extraSql runs without foreign-key enforcement;
             // the opening is what must refuse it.
             LegacyFiles::writeVersion3(
                 p, QStringLiteral("INSERT INTO purchases (id, supplier_id, invoice_number, purchase_date, "
                                   "total_amount, base_amount, tax_amount) "
                                   "VALUES (90, 77, 'PUR-90', '2024-04-02', 1, 1, 0)"));
         }},
        // A table that exists but cannot be read must not be taken as empty and dropped.
        {"unreadable_table",
         [](const QString& p) {
             // The generated column is computed on reading and parses the unit's name as JSON. An
             // ordinary name is not JSON, so selecting the rows fails although the table exists
             // and the ALTER succeeded.
             LegacyFiles::writeVersion3(
                 p,
                 QStringLiteral("ALTER TABLE units ADD COLUMN broken TEXT AS (json_extract(name, '$.a'))"));
         }},
        // A row the current definition refuses (a product without SKU).
        {"refused_row",
         [](const QString& p) {
             // The version 1 table accepts the NULL, so the file is written without error and the
             // refusal comes during the upgrade.
             LegacyFiles::writeVersion1(
                 p, QStringLiteral("INSERT INTO products (id, name, sku) VALUES (2, 'Loose', NULL)"));
         }},
        // A column addition that fails for another reason than the column being there already.
        {"missing_table",
         [](const QString& p) {
             // The step that adds the condition column finds no table to alter. An upgrade that
             // ignored every ADD COLUMN error, to tolerate columns already present, would wrongly
             // succeed here.
             LegacyFiles::writeVersion5(p, QStringLiteral("DROP TABLE inventory_movements"));
         }},
        {"missing_transfers",
         [](const QString& p) {
             // The same failure at a later step: the two phone columns have no table to go to.
             LegacyFiles::writeVersion8(p, false, QStringLiteral("DROP TABLE partner_transfers"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString business = QLatin1String(c.name);
        c.write(fileOf(business));
        const QByteArray before = bytes(fileOf(business));
        ASSERT_FALSE(before.isEmpty());

        EXPECT_THROW(open(business), SqlError);
        EXPECT_EQ(bytes(fileOf(business)), before);
        // SQLite deletes its rollback journal when a transaction has ended. One left behind would
        // mean unfinished work that the bytes of the main file do not show.
        EXPECT_FALSE(QFileInfo::exists(fileOf(business) + QStringLiteral("-journal")));
    }
}
