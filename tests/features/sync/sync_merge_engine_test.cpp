/*
 * Drives the sync merge engine against the test's database and checks what a page pulled from the
 * cloud leaves behind. Most tests seed local rows, hand a JSON page to merge() and then read four
 * places that must agree: the rows themselves, the returned summary, the list of rows set aside,
 * and the stored pull cursor. Some also read the outbox, because a merge queues nothing for the
 * cloud except the stock it gives back for a rejected transfer. The engine and repositories are
 * singletons working on the same database, so state carries from one merge to the next within a
 * test. Refill tests depend on call order: pages merged first, then refillWhenOwed, then the same
 * pages again from cursor 0.
 */
#include "core/database/app_database.h"
#include "core/database/schema_definitions.h"
#include "core/database/sql_connection.h"
#include "core/database/sql_error.h"
#include "core/database/sql_transaction.h"
#include "features/sync/data/sync_conflict_repository.h"
#include "features/sync/data/sync_meta_repository.h"
#include "features/sync/data/sync_outbox_repository.h"
#include "features/sync/data/sync_refill_repository.h"
#include "features/sync/services/sync_merge_engine.h"
#include "support/platform_fixture.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <tuple>

namespace {
// The parse check does not stop the test: text that is not valid JSON is reported with its
// content, and an empty object goes on to the caller, so later expectations fail as well.
QJsonObject page(const char* json) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(json), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << json;
    return document.object();
}

// Tests share one connection through this fixture and reach the engine through its singleton. The
// helpers write straight to tables, past the engine, so what they insert counts as data the file
// already held.
class SyncMergeEngineTest : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        // Fetched after the base set-up has run, so that the connection is the one that set-up
        // leaves in place.
        db = AppDatabase::instance().database();
    }
    void TearDown() override {
        // The engine outlives the test, and a hook set by a test may capture that test's locals by
        // reference. An empty function takes it out before another test can call it.
        SyncMergeEngine::instance().setRejectedTransferRestore({});
        PlatformFixture::TearDown();
    }

    // The cursor is the one the page carries, and a merge that succeeds stores it as the last pull
    // cursor. Tests that do not look at cursors leave it at 0.
    SyncMergeSummary merge(const char* json, qint64 cursor = 0) {
        return SyncMergeEngine::instance().applyPullPayload(page(json), *db, cursor);
    }

    // The name is built from the id, as in "Tea P1", and several tests expect that text to show
    // that a local row was left alone. Two products need different SKUs, since the column is
    // unique.
    void addProduct(const QString& id, const QString& sku) {
        db->insert(QStringLiteral("products"), RowMap{{"id", id}, {"name", "Tea " + id}, {"sku", sku}});
    }
    // Stock starts equal to the opening stock, which is what a rebuild gives for a batch without
    // movements. isPrimary and createdAt matter only where the engine has to choose among a
    // product's batches.
    void addBatch(const QString& id, const QString& productId, double opening, int isPrimary = 1,
                  qint64 createdAt = 1) {
        db->insert(QStringLiteral("product_batches"), RowMap{{"id", id},
                                                             {"product_id", productId},
                                                             {"batch_number", "B-" + id},
                                                             {"cost_price", 5.0},
                                                             {"opening_stock", opening},
                                                             {"current_stock", opening},
                                                             {"is_primary", isPrimary},
                                                             {"created_at", createdAt}});
    }
    // P1's batch B1 of 10, of which 4 left by a stock-out movement of `outType`.
    void addSentBatch(const QString& outType) {
        addProduct("P1", "S1");
        addBatch("B1", "P1", 10);
        // Written past the engine, so no merge rebuilds the batch here and addBatch's
        // current_stock of 10 stands. A test that needs the 6 left after the stock-out sets it
        // itself.
        db->insert("inventory_movements", RowMap{{"id", "OUT"},
                                                 {"product_id", "P1"},
                                                 {"batch_id", "B1"},
                                                 {"type", outType},
                                                 {"quantity", 4.0},
                                                 {"date", "2026-01-01"}});
    }
    // The fallback of -1 keeps a missing batch from passing for one whose stock is 0.
    double stockOf(const QString& batchId) {
        return db
            ->queryValue(QStringLiteral("SELECT current_stock FROM product_batches WHERE id = ?"), {batchId})
            .toDouble(-1);
    }
    SqlValue cell(const QString& sql, const QList<SqlValue>& values = {}) {
        return db->queryValue(sql, values);
    }
    qint64 count(const QString& sql, const QList<SqlValue>& values = {}) {
        return cell(sql, values).toInteger();
    }

    // Tests that close and reopen the database must assign this again, or the helpers would go on
    // using the old connection.
    std::shared_ptr<SqlConnection> db;
};
} // namespace

// JSON has fewer types than the table, so the column decides how a value is read. Every case
// inserts a new product holding one odd value and reads that column back.
TEST_F(SyncMergeEngineTest, PulledValuesTakeTheTypeOfTheLocalColumn) {
    // `fields` is a raw piece of JSON spliced into the row, so that a case can send text, a truth
    // value or null where a number is usual.
    struct Case {
        const char* fields;
        const char* column;
        SqlValue expected;
    };
    // A small JSON number in a time column is taken as seconds and multiplied: 1700000000 becomes
    // 1700000000000, while 1700000000123 is already in milliseconds and stays. Fractions go before
    // the multiplication, so 12.9 gives 12000 and not 12900. Text is parsed but not scaled, and
    // text that is no number gives 0.
    const Case cases[] = {
        {R"("created_at": 1700000000)", "created_at", SqlValue(qint64(1700000000000))},
        {R"("created_at": 1700000000123)", "created_at", SqlValue(qint64(1700000000123))},
        {R"("created_at": 0)", "created_at", SqlValue(qint64(0))},
        {R"("created_at": "1700000000")", "created_at", SqlValue(qint64(1700000000))},
        {R"("created_at": "soon")", "created_at", SqlValue(qint64(0))},
        {R"("created_at": 12.9)", "created_at", SqlValue(qint64(12000))},
        {R"("updated_at": true)", "updated_at", SqlValue(qint64(1))}, // truth values are not times
        {R"("updated_at": false)", "updated_at", SqlValue(qint64(0))},
        {R"("gst_rate": "18.5")", "gst_rate", SqlValue(18.5)},
        {R"("gst_rate": "n/a")", "gst_rate", SqlValue(0.0)},
        {R"("gst_rate": 12)", "gst_rate", SqlValue(12.0)},
        {R"("hsn_code": 1006)", "hsn_code", SqlValue("1006")},
        {R"("hsn_code": 2.5)", "hsn_code", SqlValue("2.5")},
        {R"("hsn_code": true)", "hsn_code", SqlValue("true")},
        {R"("hsn_code": null)", "hsn_code", SqlValue()},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A fresh id, used as the SKU too, makes each case an insert that cannot clash with the
        // rows of earlier cases.
        const QString id = QStringLiteral("P%1").arg(++n);
        // The key "extra" matches no column, so each case also shows that unknown keys are ignored
        // and do not make the row fail. Both arguments are filled in one pass, so nothing in
        // `fields` is taken for a place marker.
        const QByteArray json =
            QStringLiteral(R"({"products": [{"id": "%1", "name": "Tea", "sku": "%1", %2, "extra": 1}]})")
                .arg(id, QLatin1String(c.fields))
                .toUtf8();
        merge(json.constData());
        // Comparing whole SqlValues lets the last case expect NULL, which a comparison of
        // converted text or numbers could confuse with an empty value.
        EXPECT_EQ(
            cell(QStringLiteral("SELECT %1 FROM products WHERE id = ?").arg(QLatin1String(c.column)), {id}),
            c.expected)
            << c.fields;
    }
}

// Text is the only way JSON carries an infinite number; no real column takes one, since the outbox
// could never send the row on. Such a row, new or known, is set aside whole; other text stays as parsed.
TEST_F(SyncMergeEngineTest, ARowWithANumberThatIsNotFiniteIsSetAsideWhole) {
    addProduct("P1", "S1");
    addBatch("B1", "P1", 10);
    // A starting price other than 0 separates a row left alone (20) from one whose text was read
    // as 0.
    db->execute("UPDATE product_batches SET mrp = 20 WHERE id = 'B1'");
    struct Case {
        const char* row; // of product_batches
        QString reason;  // empty: merged
        double mrp;      // B1's after the page
    };
    // The cases share batch B1 and run in order. Those set aside come first, while mrp is still
    // 20; the merged ones then move it to 12.5, 1e300 and 0. The deletion comes last because it
    // marks B1 deleted. "1e999" is written as a finite number but is too large for a double, so it
    // counts as infinite.
    const Case cases[] = {
        {R"("id": "B1", "mrp": "inf")", R"(The value of product_batches.mrp, "inf", is not a finite number.)",
         20},
        {R"("id": "B1", "mrp": "-INF", "batch_number": "X")",
         R"(The value of product_batches.mrp, "-INF", is not a finite number.)", 20},
        {R"("id": "B1", "cost_price": "NaN")",
         R"(The value of product_batches.cost_price, "NaN", is not a finite number.)", 20},
        {R"("id": "B1", "mrp": "1e999")",
         R"(The value of product_batches.mrp, "1e999", is not a finite number.)", 20},
        {R"("id": "B9", "product_id": "P1", "batch_number": "B-9", "opening_stock": "inf")",
         R"(The value of product_batches.opening_stock, "inf", is not a finite number.)", 20},
        {R"("id": "B1", "mrp": " 12.5 ")", {}, 12.5},
        {R"("id": "B1", "mrp": "1e300")", {}, 1e300},
        {R"("id": "B1", "mrp": "n/a")", {}, 0},
        // A deletion writes only its times.
        {R"("id": "B1", "mrp": "inf", "deleted_at": 1700000000)", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        // All batches are compared, not B1 alone, so that a partly written B1 and a wrongly
        // inserted B9 would both show.
        const QList<RowMap> before = db->query("SELECT * FROM product_batches");
        const SyncMergeSummary summary = merge(
            QStringLiteral(R"({"product_batches": [{%1}]})").arg(QLatin1String(c.row)).toUtf8().constData());
        // The id is read out of the case's own JSON, so it need not be repeated in a field that
        // could drift from the row.
        const QString id = page(QStringLiteral("{%1}").arg(QLatin1String(c.row)).toUtf8().constData())
                               .value("id")
                               .toString();
        if (c.reason.isEmpty()) {
            EXPECT_TRUE(summary.skippedRows().isEmpty());
            // By the first merged case B1 has already been set aside four times. A count of 0
            // therefore also shows that a version the file can take removes the earlier entry.
            EXPECT_EQ(count("SELECT COUNT(*) FROM sync_conflicts WHERE row_id = ?", {id}), 0);
        } else {
            EXPECT_EQ(summary.skippedRows(),
                      (QList<SyncMergeSummary::SkippedRow>{{"product_batches", id, c.reason}}));
            // B1 fails several times in a row with different reasons, so this also checks that the
            // listed reason is the latest one and not the first.
            EXPECT_EQ(cell("SELECT reason FROM sync_conflicts WHERE row_id = ?", {id}).toText(), c.reason);
            EXPECT_EQ(db->query("SELECT * FROM product_batches"), before);
        }
        EXPECT_DOUBLE_EQ(cell("SELECT mrp FROM product_batches WHERE id = 'B1'").toDouble(-1), c.mrp);
    }
    // Only the last case carried deleted_at. Its infinite mrp did not matter, because a deletion
    // of a known row does not write that column.
    EXPECT_EQ(count("SELECT COUNT(*) FROM product_batches WHERE deleted_at IS NOT NULL"), 1);

    // The cloud's batch states after a push: one holding a number that is not finite is not written.
    db->execute("UPDATE product_batches SET deleted_at = NULL, mrp = 20, current_stock = 10");
    // The second entry has a usable stock of 4 beside a price that is no number. Stock must still
    // be 10 afterwards, which shows that the entry is refused as a whole and not column by column.
    const int changed = SyncMergeEngine::instance().applyUpdatedBatches(*db, QJsonDocument::fromJson(R"([
        {"id": "B1", "current_stock": "inf"}, {"id": "B1", "current_stock": 4, "mrp": "nan"}])")
                                                                                 .array());
    EXPECT_EQ(changed, 0);
    EXPECT_DOUBLE_EQ(stockOf("B1"), 10);
    EXPECT_DOUBLE_EQ(cell("SELECT mrp FROM product_batches WHERE id = 'B1'").toDouble(-1), 20);
}

// Mixes rows that count with entries that must leave no trace, so that the totals show which kinds
// of entry are passed over.
TEST_F(SyncMergeEngineTest, CountsPerTableAndIdFallsBackToClientId) {
    addProduct("P1", "S1");
    // Of the five entries, P2 is inserted under its client_id because its id is null, and P1 is
    // updated. The row without an id, the bare number 7 and the deletion of an unknown P9 add
    // nothing.
    const SyncMergeSummary summary = merge(R"({
        "products": [{"id": null, "client_id": "P2", "name": "Rice", "sku": "S2"},
                     {"id": "P1", "name": "Tea Gold"}, {"name": "no id"}, 7,
                     {"id": "P9", "deleted_at": 1700000000}],
        "units": [], "unknown_table": [{"id": "X"}]})");
    // An empty list and a table the engine does not know leave no entry in the summary, not even
    // one with zeros.
    EXPECT_EQ(summary.tables().size(), 1);
    // The counts stand for rows inserted, updated and deleted, in that order. A fourth, left out
    // here and so 0, counts rows a refill leaves as they were.
    EXPECT_EQ(summary.counts("products"), (SyncTableCounts{1, 1, 0}));
    EXPECT_EQ(cell("SELECT name FROM products WHERE id = 'P2'").text(), "Rice");
    EXPECT_EQ(cell("SELECT name FROM products WHERE id = 'P1'").text(), "Tea Gold");
    EXPECT_EQ(cell("SELECT sku FROM products WHERE id = 'P1'").text(), "S1"); // columns the row lacks stay
    EXPECT_EQ(count("SELECT COUNT(*) FROM products WHERE id = 'P9'"), 0);     // a deletion it cannot take
}

// A row deactivated on another device reaches a file that never held it whole and deleted, so the bills,
// purchases and batches that name it apply; it passes the checks of any pulled row, and when it cannot be
// taken, the rows naming it are set aside with it.
TEST_F(SyncMergeEngineTest, ADeletedRowTheFileLacksIsWrittenWholeSoTheRowsNamingItApply) {
    // P0 and sale S0 are the live rows that the cases' children hang from. P0 also owns the SKU
    // "S0" that a later case tries to take.
    addProduct("P0", "S0");
    db->execute("INSERT INTO sales (id, invoice_number, sale_date, total_amount, base_amount, tax_amount) "
                "VALUES ('S0', 'INV-0', '2026-01-01', 5, 5, 0)");
    // Each case is a pair: a deleted parent the file has never seen and a live child that names
    // it. The loop adds the deletion times to the parent, so `row` holds the plain fields only.
    struct Case {
        const char* table;
        const char* row; // of `table`, deleted
        const char* childTable;
        const char* child; // names the row
        QString reason{};  // the row's when it is set aside; empty: applied
    };
    // Later cases use rows of earlier ones, so the order matters: batch B3 in the godown case
    // belongs to product P3, which the units case brought in. Categories and units are named by
    // the product through their name ("Spices", "Jar"), not by id. The last three parents fail in
    // turn for a missing name, a taken SKU and an infinite rate.
    const Case cases[] = {
        {"products", R"("id": "P1", "name": "Coffee", "sku": "COF")", "sale_items",
         R"("id": "I1", "sale_id": "S0", "product_id": "P1", "quantity": 1, "unit_price": 5, "subtotal": 5)"},
        {"customers", R"("id": "C1", "name": "Asha", "phone": "9800000000")", "sales",
         R"("id": "S1", "customer_id": "C1", "invoice_number": "INV-1", "sale_date": "2026-01-02", "total_amount": 5, "base_amount": 5, "tax_amount": 0)"},
        {"suppliers", R"("id": "V1", "name": "Gupta Traders", "phone": "9800000001")", "purchases",
         R"("id": "U1", "supplier_id": "V1", "invoice_number": "PUR-1", "purchase_date": "2026-01-02", "total_amount": 5, "base_amount": 5, "tax_amount": 0)"},
        {"categories", R"("id": "K1", "name": "Spices")", "products",
         R"("id": "P2", "name": "Pepper", "sku": "PEP", "category": "Spices")"},
        {"units", R"("id": "N1", "name": "Jar", "abbreviation": "jar")", "products",
         R"("id": "P3", "name": "Honey", "sku": "HON", "unit": "Jar")"},
        {"godowns", R"("id": "G1", "name": "Back room")", "product_batches",
         R"("id": "B3", "product_id": "P3", "batch_number": "1", "godown_id": "G1")"},
        {"product_batches", R"("id": "B4", "product_id": "P0", "batch_number": "4", "opening_stock": 9)",
         "inventory_movements",
         R"("id": "M4", "product_id": "P0", "batch_id": "B4", "type": "sale", "quantity": 2, "date": "2026-01-02")"},
        {"products", R"("id": "P5", "sku": "NONAME")", "sale_items",
         R"("id": "I5", "sale_id": "S0", "product_id": "P5", "quantity": 1, "unit_price": 5, "subtotal": 5)",
         "NOT NULL constraint failed: products.name"},
        {"products", R"("id": "P6", "name": "Tea again", "sku": "S0")", "sale_items",
         R"("id": "I6", "sale_id": "S0", "product_id": "P6", "quantity": 1, "unit_price": 5, "subtotal": 5)",
         "UNIQUE constraint failed: products.sku"},
        {"products", R"("id": "P7", "name": "Saffron", "sku": "SAF", "gst_rate": "inf")", "sale_items",
         R"("id": "I7", "sale_id": "S0", "product_id": "P7", "quantity": 1, "unit_price": 5, "subtotal": 5)",
         R"(The value of products.gst_rate, "inf", is not a finite number.)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        const QString table = QLatin1String(c.table);
        const QString childTable = QLatin1String(c.childTable);
        // Parent and child travel in one page. The two times differ by one second, so that a
        // mix-up of deleted_at and updated_at would show in the values read back.
        const SyncMergeSummary summary =
            merge(QStringLiteral(
                      R"({"%1": [{%2, "deleted_at": 1767225600, "updated_at": 1767225601}], "%3": [{%4}]})")
                      .arg(table, QLatin1String(c.row), childTable, QLatin1String(c.child))
                      .toUtf8()
                      .constData());
        // Parsed again without the times, so that the loop below can compare what was sent with
        // what was stored, field by field.
        const QJsonObject pulled =
            page(QStringLiteral("{%1}").arg(QLatin1String(c.row)).toUtf8().constData());
        const QString id = pulled.value("id").toString();
        const QString childId = page(QStringLiteral("{%1}").arg(QLatin1String(c.child)).toUtf8().constData())
                                    .value("id")
                                    .toString();
        const QList<RowMap> held =
            db->query(QStringLiteral("SELECT * FROM %1 WHERE id = ?").arg(table), {id});
        const qint64 children =
            count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE id = ?").arg(childTable), {childId});
        // A parent that fails takes its child with it, in that order: the parent with the
        // database's or the engine's own reason, the child with a sentence naming the parent. For
        // P5 the child's reason reads "Its products row P5 could not be applied."
        if (!c.reason.isEmpty()) {
            EXPECT_EQ(summary.skippedRows(),
                      (QList<SyncMergeSummary::SkippedRow>{
                          {table, id, c.reason},
                          {childTable, childId,
                           QStringLiteral("Its %1 row %2 could not be applied.").arg(table, id)}}));
            EXPECT_TRUE(held.isEmpty());
            EXPECT_EQ(children, 0);
            continue;
        }
        EXPECT_TRUE(summary.skippedRows().isEmpty());
        // A row that arrives already deleted and is written whole counts as inserted, not as
        // deleted, because the file gained a row.
        EXPECT_EQ(summary.counts(table), (SyncTableCounts{1, 0, 0}));
        EXPECT_EQ(summary.counts(childTable), (SyncTableCounts{1, 0, 0}));
        ASSERT_EQ(held.size(), 1);
        // Only text fields are compared this way. Numbers such as the opening stock of 9 are left
        // out, since their stored form need not match as text.
        for (auto it = pulled.begin(); it != pulled.end(); ++it) {
            if (it.value().isString()) {
                EXPECT_EQ(held.first().value(it.key()).toText(), it.value().toString())
                    << it.key().toStdString();
            }
        }
        // Sent as seconds and stored as milliseconds, like the times of any pulled row.
        EXPECT_EQ(held.first().value("deleted_at").toInteger(), 1767225600000);
        EXPECT_EQ(held.first().value("updated_at").toInteger(), 1767225601000);
        EXPECT_EQ(children, 1);
    }
    // Checked once more after all the cases, so that a later page which damaged an earlier row
    // would be noticed.
    EXPECT_EQ(cell("SELECT name FROM customers WHERE id = 'C1'").text(), "Asha");
    // P6 arrived with P0's SKU and the name "Tea again". P0 keeping its name shows that the clash
    // did not turn into an update of the row that owns the SKU.
    EXPECT_EQ(cell("SELECT name FROM products WHERE id = 'P0'").text(), "Tea P0");
    // A deleted batch keeps its stock as its movements leave it.
    EXPECT_DOUBLE_EQ(stockOf("B4"), 7.0);
}

// A file whose merges dropped the deleted rows it lacked holds the rows naming them set aside, its cursor
// past the pages that carried them. Once, it goes through those pages again from the start: it takes the
// rows it lacks and follows them through their later versions, while the rows it held stay as they are.
TEST_F(SyncMergeEngineTest, AFileThatDroppedDeletedRowsItLackedIsRefilledOnceWithThem) {
    // Plays the whole life of a refill: an old cursor of 50, the way back to 0, pages at 20 and 30
    // that fill the gap, and a page at 60 that merges normally again.
    auto& engine = SyncMergeEngine::instance();
    auto& meta = SyncMetaRepository::instance();
    addProduct("P1", "S1");
    // A newer name and stamp than the first replayed page carries, so that a refill which
    // overwrote held rows would bring the older "Tea" back.
    db->execute("UPDATE products SET name = 'Tea Gold', updated_at = 1767225700000 WHERE id = 'P1'");
    db->execute("INSERT INTO sales (id, invoice_number, sale_date, total_amount, base_amount, tax_amount) "
                "VALUES ('S1', 'INV-1', '2026-01-01', 5, 5, 0)");

    // As such a file holds it: the bill's line waits for a coffee deactivated before this file met it.
    const char* line =
        R"({"sale_items": [{"id": "I1", "sale_id": "S1", "product_id": "P2", "quantity": 1, "unit_price": 5, "subtotal": 5}]})";
    // Product P2 is not in the file, so the line fails and is listed, yet the cursor still moves
    // to 50. This is the state that makes a refill due.
    merge(line, 50);
    ASSERT_EQ(SyncConflictRepository::instance().count(), 1);
    // The cursor goes back to 0 so that the pages are pulled again, and the old position is kept
    // under throughKey. That stored 50 tells later merges how far the refill reaches.
    engine.refillWhenOwed(*db);
    EXPECT_EQ(meta.getLastPullCursor(), 0);
    EXPECT_EQ(meta.getInt(SyncRefillRepository::throughKey), 50);

    const SyncMergeSummary first = merge(R"({
        "products": [{"id": "P1", "name": "Tea", "sku": "S1", "updated_at": 1767225600},
                     {"id": "P2", "name": "Coffee", "sku": "S2", "updated_at": 1767225600}]})",
                                         20);
    // P2 is inserted and P1, which the file held, is left alone. The fourth count reports the row
    // left alone, so it does not pass for an update.
    EXPECT_EQ(first.counts("products"), (SyncTableCounts{1, 0, 0, 1}));
    // The refill goes on following P2 because it inserted that row itself, so the deletion reaches
    // it. P1 is again passed over, and the bill's line finds its product and applies.
    const SyncMergeSummary second = merge(R"({
        "products": [{"id": "P1", "name": "Tea Gold", "sku": "S1", "updated_at": 1767225700},
                     {"id": "P2", "name": "Coffee", "sku": "S2", "updated_at": 1767225800, "deleted_at": 1767225800}],
        "sale_items": [{"id": "I1", "sale_id": "S1", "product_id": "P2", "quantity": 1, "unit_price": 5, "subtotal": 5}]})",
                                          30);
    EXPECT_TRUE(second.skippedRows().isEmpty());
    EXPECT_EQ(second.counts("products"), (SyncTableCounts{0, 0, 1, 1}));
    EXPECT_EQ(cell("SELECT name FROM products WHERE id = 'P1'").text(), "Tea Gold");
    // Later versions of a row brought in by the refill count in full: the deletion time of the
    // second page is stored, not just the live version of the first.
    EXPECT_EQ(cell("SELECT deleted_at FROM products WHERE id = 'P2'").integer(), 1767225800000);
    EXPECT_EQ(count("SELECT COUNT(*) FROM sale_items WHERE id = 'I1'"), 1);
    // The line was listed when the file was first set up. Applying it takes it off the list
    // without any separate clean-up.
    EXPECT_EQ(SyncConflictRepository::instance().count(), 0);
    EXPECT_EQ(meta.getLastPullCursor(), 30);

    // Once: the file goes on from where the refill is, and pages past its old cursor apply as ever.
    merge(line, 40);
    // Position 40 is still short of the old cursor 50, so the refill is under way when this is
    // called again. It must not send the cursor back to 0 a second time.
    engine.refillWhenOwed(*db);
    EXPECT_EQ(meta.getLastPullCursor(), 40);
    // Position 60 lies past 50, so P1 takes the new name although the file held the row all along.
    // The page carries no stamp, and none is needed.
    merge(R"({"products": [{"id": "P1", "name": "Tea Premium"}]})", 60);
    EXPECT_EQ(cell("SELECT name FROM products WHERE id = 'P1'").text(), "Tea Premium");
}

namespace {
// 2026-01-01 09:00, 09:30, 10:00, 10:30 and 11:00 UTC in seconds, as the cloud sends times.
constexpr qint64 k0900 = 1767258000;
// The steps are in seconds, half an hour apart. Only their order matters to the tests, which set
// it against the order of the log.
constexpr qint64 k0930 = k0900 + 1800;
constexpr qint64 k1000 = k0900 + 3600;
constexpr qint64 k1030 = k0900 + 5400;
constexpr qint64 k1100 = k0900 + 7200;

// One version of a product as the cloud's log holds it.
struct Version {
    // The name is what tells versions apart in the expectations, so versions that must not be
    // confused carry different names.
    QString name;
    // In seconds, as on a page. Code that writes a version straight into the table has to multiply
    // by 1000 itself.
    qint64 updatedAt;
    // Empty for a live version. The time is kept apart from updatedAt so that a deletion can be
    // stated explicitly.
    std::optional<qint64> deletedAt;
};

// Builds a page with a single product. The SKU comes from the id, so versions of one product share
// it and different products never clash. A live version has no deleted_at key at all, rather than
// a null one.
QByteArray productPage(const QString& id, const Version& version) {
    QJsonObject row{
        {"id", id}, {"sku", "SKU-" + id}, {"name", version.name}, {"updated_at", version.updatedAt}};
    if (version.deletedAt)
        row.insert("deleted_at", *version.deletedAt);
    return QJsonDocument(QJsonObject{{"products", QJsonArray{row}}}).toJson(QJsonDocument::Compact);
}
} // namespace

// A refill gives the file only what it lacked. The stamps of the versions it replays come from the clocks
// of the tills that wrote them, so an edit pushed late or a till whose clock is behind sets the cloud's
// order and the stamps' order apart: a row the file held stays as the file's merges left it (the cloud's
// latest) or as its change not yet pushed has it, whatever the stamps. A row the refill inserted follows
// the log in its order, and the page past the old cursor merges as any page does.
TEST_F(SyncMergeEngineTest, ARefillLeavesEveryRowTheFileHeldAndTakesWhatItLackedInTheLogsOrder) {
    // Two orders are kept apart in every case: the position in `log`, which is the cloud's order,
    // and the stamps. A merge that chose the newest stamp would get the held rows wrong.
    struct Case {
        const char* what;
        QList<Version> log; // of the product, in the cloud's order
        Version held;       // as the file holds it when the refill begins
        bool unpushed;      // held is this till's change, not yet pushed
        Version expected;
    };
    // In the first case the file holds "Tea (A, offline)" stamped 10:00, while the log also has
    // "Tea (B)" stamped 10:30. Picking by stamp would bring B back, though the cloud's last word
    // is A. In the two cases not yet pushed, the log ends with "Tea Gold" as a live row stamped
    // 10:00, and the local change stamped 09:30 must still stand.
    const Case cases[] = {
        {"an edit pushed late by an offline till",
         {{"Tea", k0900, {}}, {"Tea (B)", k1030, {}}, {"Tea (A, offline)", k1000, {}}},
         {"Tea (A, offline)", k1000, {}},
         false,
         {"Tea (A, offline)", k1000, {}}},
        {"a deactivation pushed late by an offline till",
         {{"Tea", k0900, {}}, {"Tea (B)", k1030, {}}, {"Tea (B)", k1000, k1000}},
         {"Tea (B)", k1000, k1000},
         false,
         {"Tea (B)", k1000, k1000}},
        {"this till's own edit, its clock behind",
         {{"Tea", k0900, {}}, {"Tea Gold", k1000, {}}, {"Tea (B)", k0930, {}}},
         {"Tea (B)", k0930, {}},
         false,
         {"Tea (B)", k0930, {}}},
        {"an edit not yet pushed, the clock behind",
         {{"Tea", k0900, {}}, {"Tea Gold", k1000, {}}},
         {"Tea (B)", k0930, {}},
         true,
         {"Tea (B)", k0930, {}}},
        {"a deactivation not yet pushed, the clock behind",
         {{"Tea", k0900, {}}, {"Tea Gold", k1000, {}}},
         {"Tea Gold", k0930, k0930},
         true,
         {"Tea Gold", k0930, k0930}},
    };
    // The coffee the file lacks: renamed on a till whose clock is behind, then deactivated; a bill's
    // line that names it waits set aside, as an older merge left it.
    const QList<Version> coffee{
        {"Coffee", k1100, {}}, {"Coffee Gold", k1000, {}}, {"Coffee Gold", k1000, k1000}};
    const char* line =
        R"({"sale_items": [{"id": "I1", "sale_id": "S1", "product_id": "C1", "quantity": 1, "unit_price": 5, "subtotal": 5}]})";

    // One page per entry, and the position in the list plus one is the cursor of that page.
    QList<QByteArray> log;
    for (const Version& version : coffee)
        log.append(productPage("C1", version));
    // Puts the bill's line right after the first version of the coffee, so when the line is
    // replayed its product has just been inserted and is not yet renamed or deactivated.
    log.insert(1, line);
    int n = 0;
    // Only the cloud's log and the file's starting rows are built here. All products share one
    // log, so a single refill runs through all the cases together.
    for (const Case& c : cases) {
        const QString id = QStringLiteral("P%1").arg(++n);
        for (const Version& version : c.log)
            log.append(productPage(id, version));
        // The row is written directly, so the times are already multiplied to milliseconds, as a
        // merge would have stored them.
        RowMap row{{"id", id},
                   {"sku", "SKU-" + id},
                   {"name", c.held.name},
                   {"updated_at", c.held.updatedAt * 1000},
                   {"deleted_at", c.held.deletedAt ? SqlValue(*c.held.deletedAt * 1000) : SqlValue()}};
        // The product and its outbox entry are written in one transaction, as one local change.
        // The entry is what marks the row as changed here and not yet pushed.
        withTransaction(*db, [&](SqlConnection& tx) {
            tx.insert("products", row);
            if (c.unpushed)
                SyncOutboxRepository::instance().recordMutation(tx, "UPDATE", row, id, "products");
        });
    }
    db->execute("INSERT INTO sales (id, invoice_number, sale_date, total_amount, base_amount, tax_amount) "
                "VALUES ('S1', 'INV-1', '2026-01-01', 5, 5, 0)");
    // The coffee's 3 versions, the line, and 3 + 3 + 3 + 2 + 2 product versions make 17 pages, so
    // the old cursor is 17 and the refill covers cursors 1 to 17.
    const qint64 oldCursor = log.size();
    // The coffee is missing at this point, so the line is set aside while the cursor moves to the
    // end of the log. Both are needed for the refill to be owed.
    merge(line, oldCursor);
    ASSERT_EQ(SyncConflictRepository::instance().count(), 1);
    SyncMergeEngine::instance().refillWhenOwed(*db);
    ASSERT_EQ(SyncMetaRepository::instance().getLastPullCursor(), 0);

    // Replays the log from its start up to and including the old cursor. Leaving out the last page
    // would leave the refill unfinished, and the check of sync_refill_rows below would not hold.
    for (qint64 cursor = 1; cursor <= oldCursor; ++cursor) {
        SCOPED_TRACE(log.at(cursor - 1).toStdString());
        const SyncMergeSummary summary = merge(log.at(cursor - 1).constData(), cursor);
        EXPECT_TRUE(summary.skippedRows().isEmpty());
    }
    n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A missing row gives an empty map here, so the expectations below fail instead of reading
        // past the end of the result.
        const RowMap held =
            db->query("SELECT * FROM products WHERE id = ?", {QStringLiteral("P%1").arg(++n)}).value(0);
        EXPECT_EQ(held.value("name").toText(), c.expected.name);
        EXPECT_EQ(held.value("updated_at").toInteger(), c.expected.updatedAt * 1000);
        EXPECT_EQ(held.value("deleted_at"),
                  c.expected.deletedAt ? SqlValue(*c.expected.deletedAt * 1000) : SqlValue());
    }
    // The two local changes are still waiting. Replaying older versions of those rows neither
    // drops the changes from the outbox nor adds new ones.
    EXPECT_EQ(SyncOutboxRepository::instance().pendingCount(), 2);
    // The first version is stamped 11:00 and the rename 10:00. The rename wins because it comes
    // later in the log, and for rows the refill inserted that is the order that counts.
    EXPECT_EQ(cell("SELECT name FROM products WHERE id = 'C1'").text(), "Coffee Gold");
    EXPECT_EQ(cell("SELECT deleted_at FROM products WHERE id = 'C1'").integer(), k1000 * 1000);
    EXPECT_EQ(count("SELECT COUNT(*) FROM sale_items WHERE id = 'I1'"), 1);
    EXPECT_EQ(SyncConflictRepository::instance().count(), 0);
    // The note of which rows the refill inserted is needed only while it runs. It is emptied once
    // the page at the old cursor has merged.
    EXPECT_EQ(count("SELECT COUNT(*) FROM sync_refill_rows"), 0);

    // Past the old cursor the cloud's version wins again, whatever its stamp.
    merge(productPage("P1", {"Tea (A, again)", k0900, {}}).constData(), oldCursor + 1);
    // The stamp of 09:00 is older than the 10:00 the file held, and the row still changes. At
    // cursor 18 the refill is over and P1 is no longer protected as a held row.
    EXPECT_EQ(cell("SELECT name FROM products WHERE id = 'P1'").text(), "Tea (A, again)");
}

// What a refill inserted is kept in the file with each page: a page that fails leaves nothing of itself,
// and the refill goes on from the last merged page after the program starts again, the rows it inserted
// still following the log.
TEST_F(SyncMergeEngineTest, AnInterruptedRefillGoesOnWhereItStoppedWithNothingHalfApplied) {
    addProduct("P1", "S1");
    db->execute("INSERT INTO sales (id, invoice_number, sale_date, total_amount, base_amount, tax_amount) "
                "VALUES ('S1', 'INV-1', '2026-01-01', 5, 5, 0)");
    // Makes the refill due: a line whose product is missing, merged at cursor 9.
    merge(
        R"({"sale_items": [{"id": "I1", "sale_id": "S1", "product_id": "C1", "quantity": 1, "unit_price": 5, "subtotal": 5}]})",
        9);
    SyncMergeEngine::instance().refillWhenOwed(*db);
    // Cursor 1 of the refill inserts the coffee. From here on the file has to remember that this
    // row came from the refill.
    merge(productPage("C1", {"Coffee", k1000, {}}).constData(), 1);

    // Without its table the second half of the next page fails with a general database error. That
    // kind stops the page, unlike a broken constraint, which only sets one row aside.
    db->execute("DROP TABLE gst_adjustments");
    // The rename is stamped 09:00, an hour before the version already inserted. It can apply only
    // if the refill still knows that it inserted C1 and follows the log, which is what the
    // reopened database has to prove.
    const QByteArray failing =
        R"({"products": [{"id": "C1", "sku": "SKU-C1", "name": "Coffee Gold", "updated_at": )" +
        QByteArray::number(k0900) +
        R"(}], "gst_adjustments": [{"id": "A1", "adjustment_type": "ITC_REVERSAL"}]})";
    EXPECT_THROW(merge(failing.constData(), 2), SqlError);
    // The page is one transaction, so the name and the cursor are both as the page before left
    // them. A stored cursor of 2 would skip the rename for good.
    EXPECT_EQ(cell("SELECT name FROM products WHERE id = 'C1'").text(), "Coffee");
    EXPECT_EQ(SyncMetaRepository::instance().getLastPullCursor(), 1);

    // Closing and opening again stands for a restart of the program. What the refill knows must
    // now come from the database alone.
    AppDatabase::instance().close();
    db = AppDatabase::instance().database();
    db->executeScript(SchemaDefinitions::createTable("gst_adjustments"));
    // Called again on an unfinished refill, as a pull does after a restart. The cursor must stay
    // at 1 and not go back to 0.
    SyncMergeEngine::instance().refillWhenOwed(*db);
    EXPECT_EQ(SyncMetaRepository::instance().getLastPullCursor(), 1);
    // The very page that failed before now applies, with nothing of its first attempt in the way.
    merge(failing.constData(), 2);
    EXPECT_EQ(cell("SELECT name FROM products WHERE id = 'C1'").text(), "Coffee Gold");
    EXPECT_EQ(SyncMetaRepository::instance().getLastPullCursor(), 2);
}

// Whether a file owes a refill is decided the first time a pull meets it: only one that had merged pages
// and holds rows set aside for a row it lacks goes back to cursor 0. Every other file is marked, so no
// row set aside later, for any reason, sends it back.
TEST_F(SyncMergeEngineTest, AFileOwesARefillOnlyWhenFirstMetAndARowSetAsideLaterStartsNone) {
    // All the cases run in one database. Clearing sync_meta makes the file look as if no pull had
    // met it yet, so the decision is taken afresh each time.
    auto& engine = SyncMergeEngine::instance();
    auto& meta = SyncMetaRepository::instance();
    // Fails because the product it names is not there, which is the one kind of failure a refill
    // could mend.
    const char* missingParent =
        R"({"sale_items": [{"id": "I1", "sale_id": "S1", "product_id": "GONE", "quantity": 1, "unit_price": 5, "subtotal": 5}]})";
    // Fails because P1 already has the SKU. Pulling older pages again would not change that, so it
    // must not start a refill.
    const char* sameSku = R"({"products": [{"id": "P2", "name": "Other tea", "sku": "S1"}]})";
    struct Case {
        const char* what;
        std::optional<qint64> cursor; // the file's when first met; none: it never pulled
        const char* setAside;         // a page the file merged before, setting a row aside
        // The mark expected in the file: 0 when it was looked at and nothing is owed, otherwise
        // the old cursor up to which the refill runs.
        std::optional<qint64> through;
    };
    const Case cases[] = {
        {"a new file", {}, nullptr, 0},
        {"a healthy file", 50, nullptr, 0},
        {"a file holding two tills' products of one SKU", 50, sameSku, 0},
        {"a file holding a line whose product it lacks", 50, missingParent, 50},
    };
    addProduct("P1", "S1");
    db->execute("INSERT INTO sales (id, invoice_number, sale_date, total_amount, base_amount, tax_amount) "
                "VALUES ('S1', 'INV-1', '2026-01-01', 5, 5, 0)");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both tables are emptied together, because the decision rests on the stored cursor and on
        // the rows set aside, and either one left over would affect the next case.
        db->execute("DELETE FROM sync_meta");
        db->execute("DELETE FROM sync_conflicts");
        if (c.setAside)
            merge(c.setAside);
        // Set after the page above, whose merge ran with cursor 0. A new file gets no cursor here.
        if (c.cursor)
            meta.setLastPullCursor(*c.cursor);
        engine.refillWhenOwed(*db);
        // A refill starts at 0; any other file stays where it was, or at 0 if it never pulled. The
        // last case goes from 50 to 0, the two before it stay at 50.
        const qint64 cursor = c.through > 0 ? 0 : c.cursor.value_or(0);
        EXPECT_EQ(SyncRefillRepository::instance().through(*db), c.through);
        EXPECT_EQ(meta.getLastPullCursor(), cursor);

        // Both kinds of failure are now set aside on later pages. For the files that owed nothing
        // this is the same state that would have earned a refill earlier, so only the stored mark
        // holds it back.
        merge(missingParent, cursor + 1);
        merge(sameSku, cursor + 2);
        engine.refillWhenOwed(*db);
        // The mark is unchanged and the cursor is that of the last page. In the last case this
        // means the refill is still running through 50, at cursor 2, and has not begun again.
        EXPECT_EQ(SyncRefillRepository::instance().through(*db), c.through);
        EXPECT_EQ(meta.getLastPullCursor(), cursor + 2);
    }
}

// A deletion that names only the row and its times, of a row the file lacks, has nothing to write: it is
// neither set aside nor counted, on a refill's page too, and takes a row set aside before off the list.
TEST_F(SyncMergeEngineTest, ADeletionOfOnlyItsIdAndTimesOfARowTheFileLacksIsSkipped) {
    // Without a name the product breaks a NOT NULL rule, so P3 is listed although the file holds
    // no row for it.
    merge(R"({"products": [{"id": "P3", "sku": "NONAME"}]})", 5);
    ASSERT_EQ(SyncConflictRepository::instance().count(), 1);
    // None of these rows has more than an id and times. The customer is named by client_id and
    // also has created_at, so both count as part of a bare deletion. Had they been treated as rows
    // to insert, the missing names would have set them aside.
    const char* tombstones = R"({
        "products": [{"id": "P1", "deleted_at": 1767225600, "updated_at": 1767225600},
                     {"id": "P3", "deleted_at": 1767225600}],
        "customers": [{"client_id": "C1", "created_at": 1767225000, "updated_at": 1767225600, "deleted_at": 1767225600}]})";
    const SyncMergeSummary summary = merge(tombstones, 6);
    EXPECT_TRUE(summary.skippedRows().isEmpty());
    EXPECT_EQ(summary.total(), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM products"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM customers"), 0);
    // P3's entry is gone. The cloud has deleted the row, so there is nothing left to wait for.
    EXPECT_EQ(SyncConflictRepository::instance().count(), 0);
    // The file has merged pages but has no row waiting for a missing one, so the cursor stays at
    // 6.
    SyncMergeEngine::instance().refillWhenOwed(*db);
    EXPECT_EQ(SyncMetaRepository::instance().getLastPullCursor(), 6);
}

// The page also carries a new name, which must not reach the row: a deletion of a row the file
// holds does not bring other edits with it.
TEST_F(SyncMergeEngineTest, DeletionOfAKnownRowOnlySetsDeletedAndUpdatedTimes) {
    addProduct("P1", "S1");
    const SyncMergeSummary summary = merge(
        R"({"products": [{"id": "P1", "name": "Changed", "deleted_at": 1700000000, "updated_at": 1700000001}]})");
    EXPECT_EQ(summary.counts("products"), (SyncTableCounts{0, 0, 1}));
    EXPECT_EQ(cell("SELECT name FROM products WHERE id = 'P1'").text(), "Tea P1");
    EXPECT_EQ(cell("SELECT deleted_at FROM products WHERE id = 'P1'").integer(), 1700000000000);
    EXPECT_EQ(cell("SELECT updated_at FROM products WHERE id = 'P1'").integer(), 1700000001000);
}

// The stock a page sends for a batch is not trusted. It is worked out again from the opening stock
// and those movements that are not deleted.
TEST_F(SyncMergeEngineTest, BatchStockIsRebuiltFromOpeningStockAndLiveMovements) {
    addProduct("P1", "S1");
    // The page claims a stock of 50, but 10 opening less the sale of 3 gives 7. The sale of 100 is
    // deleted and does not count.
    merge(R"({
        "product_batches": [{"id": "B1", "product_id": "P1", "batch_number": "1", "opening_stock": 10, "current_stock": 50}],
        "inventory_movements": [
            {"id": "M1", "product_id": "P1", "batch_id": "B1", "type": "sale", "quantity": 3, "date": "2026-01-01"},
            {"id": "M2", "product_id": "P1", "batch_id": "B1", "type": "sale", "quantity": 100, "date": "2026-01-01",
             "deleted_at": 1700000000}]})");
    EXPECT_DOUBLE_EQ(stockOf("B1"), 7.0);

    // No movement comes with this page, so the changed batch alone must trigger the rebuild: 12 -
    // 3 = 9, and the 99 sent is dropped.
    merge(R"({"product_batches": [{"id": "B1", "current_stock": 99, "opening_stock": 12}]})");
    EXPECT_DOUBLE_EQ(stockOf("B1"), 9.0);
}

// One movement of 4 against a fresh batch of 10 for each case, so the stock read back shows the
// sign the engine gave that kind.
TEST_F(SyncMergeEngineTest, EachKindOfMovementMovesStockItsOwnWay) {
    struct Case {
        const char* type;
        const char* direction; // "" = NULL
        const char* condition; // "" = NULL
        double delta;
    };
    // Types and directions are matched whatever their case. Returned goods add stock unless they
    // are damaged or defective, which leaves it unchanged. An adjustment follows its direction,
    // and "recount", a type with no rule of its own, takes stock out.
    const Case cases[] = {
        {"purchase", "", "", 4},
        {"OPENING_STOCK", "", "", 4},
        {"pos_sale", "", "", -4},
        {"sales_return", "", "", 4},
        {"sales_return", "", "Damaged", 0},
        {"return", "", "defective", 0},
        {"debit_note", "", "", -4},
        {"partner_transfer_out", "", "", -4},
        {"transfer_restored", "", "", 4},
        {"adjustment", "out", "", -4},
        {"adjustment", "IN", "", 4},
        {"adjustment", "add", "", 4},
        {"adjustment_in", "", "", 4},
        {"recount", "", "", -4},
    };
    addProduct("P1", "S1");
    int n = 0;
    for (const Case& c : cases) {
        const QString batch = QStringLiteral("B%1").arg(++n);
        addBatch(batch, "P1", 10);
        // Turns the empty string of a case into a JSON null without quotes, so that the column is
        // NULL and not empty text.
        auto text = [](const char* v) {
            return *v ? QStringLiteral("\"%1\"").arg(QLatin1String(v)) : QStringLiteral("null");
        };
        // The quantity is sent as text, so the case also depends on its conversion to a number.
        // The first arg call fills %1, and the second fills %2 to %5 in one pass.
        const QByteArray json =
            QStringLiteral(
                R"({"inventory_movements": [{"id": "M%1", "product_id": "P1", "batch_id": "%2", "type": "%3",
                "adjustment_direction": %4, "condition": %5, "quantity": "4", "date": "2026-01-01"}]})")
                .arg(n)
                .arg(batch, QLatin1String(c.type), text(c.direction), text(c.condition))
                .toUtf8();
        merge(json.constData());
        EXPECT_DOUBLE_EQ(stockOf(batch), 10 + c.delta) << c.type << " " << c.direction << " " << c.condition;
    }
}

// A movement naming a batch the file lacks still has to lead to some batch. The choice falls on
// the product's primary batch, even when another is older.
TEST_F(SyncMergeEngineTest, MovementWithoutALocalBatchRebuildsTheProductsFirstLiveBatch) {
    addProduct("P1", "S1");
    addBatch("OLD", "P1", 10, 0, 1);
    addBatch("PRIMARY", "P1", 10, 1, 5);
    // A wrong stock on both batches makes a rebuild visible: the batch that is rebuilt returns to
    // 10, the other keeps 999.
    db->execute("UPDATE product_batches SET current_stock = 999");
    merge(R"({"inventory_movements": [
        {"id": "M1", "product_id": "P1", "batch_id": "", "type": "sale", "quantity": 2, "date": "2026-01-01"},
        {"id": "M2", "product_id": "P1", "batch_id": "GONE", "type": "sale", "quantity": 2, "date": "2026-01-01"}]})");
    EXPECT_DOUBLE_EQ(stockOf("PRIMARY"), 10.0); // rebuilt, and the movements carry no batch of this file
    EXPECT_DOUBLE_EQ(stockOf("OLD"), 999.0);
    // The id of the unknown batch is stored as sent and not replaced by the batch chosen for the
    // rebuild.
    EXPECT_EQ(cell("SELECT batch_id FROM inventory_movements WHERE id = 'M2'").text(), "GONE");
}

TEST_F(SyncMergeEngineTest, MovementMovedToAnotherBatchRebuildsBoth) {
    addProduct("P1", "S1");
    addBatch("B1", "P1", 10);
    addBatch("B2", "P1", 10);
    merge(
        R"({"inventory_movements": [{"id": "M1", "product_id": "P1", "batch_id": "B1", "type": "sale", "quantity": 2, "date": "2026-01-01"}]})");
    // The row carries only its id and the new batch, so the old batch has to be read from the
    // local row before it is overwritten. Otherwise B1 would stay at 8.
    merge(R"({"inventory_movements": [{"id": "M1", "batch_id": "B2"}]})");
    EXPECT_DOUBLE_EQ(stockOf("B1"), 10.0);
    EXPECT_DOUBLE_EQ(stockOf("B2"), 8.0);
}

// A page rebuilds only the batches it touched: after each page every batch must hold what a rebuild of
// all of them gives.
TEST_F(SyncMergeEngineTest, AfterEachPageEveryBatchHoldsItsFullRebuildStock) {
    // Four batches of two products, each page touching only some of them, so that a batch the
    // engine forgot to rebuild would differ from the full rebuild done afterwards.
    addProduct("P1", "S1");
    addProduct("P2", "S2");
    addBatch("B1", "P1", 10);
    addBatch("B2", "P1", 5, 0);
    addBatch("B3", "P2", 20);
    addBatch("B9", "P2", 1, 0);
    // A rebuild would give B9 its opening stock of 1. The 40 survives only if no page touches the
    // batch.
    db->execute("UPDATE product_batches SET current_stock = 40 WHERE id = 'B9'"); // untouched: stays
    const char* pages[] = {
        // Movements on two batches, and one whose batch this file lacks (its product's primary batch).
        R"({"inventory_movements": [
            {"id": "M1", "product_id": "P1", "batch_id": "B1", "type": "sale", "quantity": 2, "date": "2026-01-01"},
            {"id": "M2", "product_id": "P2", "batch_id": "B3", "type": "purchase", "quantity": 7, "date": "2026-01-01"},
            {"id": "M3", "product_id": "P1", "batch_id": "GONE", "type": "sale", "quantity": 1, "date": "2026-01-01"}]})",
        // A new batch with a movement of its own, and a movement moved to another batch.
        R"({"product_batches": [{"id": "B4", "product_id": "P2", "batch_number": "4", "opening_stock": 3}],
            "inventory_movements": [
            {"id": "M4", "product_id": "P2", "batch_id": "B4", "type": "sale_return", "quantity": 2, "date": "2026-01-02"},
            {"id": "M1", "batch_id": "B2"}]})",
        // A movement deleted, and a batch's opening stock changed by the cloud.
        R"({"product_batches": [{"id": "B3", "opening_stock": 25}],
            "inventory_movements": [{"id": "M2", "deleted_at": 1700000000}]})",
    };
    // Sorted by id, so that two snapshots can be compared as lists.
    const auto stocks = [&] {
        QList<std::pair<QString, double>> all;
        for (const RowMap& row : db->query("SELECT id, current_stock FROM product_batches ORDER BY id"))
            all.append({row.value("id").text(), row.value("current_stock").toDouble()});
        return all;
    };
    for (const char* json : pages) {
        merge(json);
        const auto merged = stocks();
        // Walks the snapshot taken before, not the live table, which the rebuild writes to in this
        // loop.
        for (const auto& [id, stock] : merged) {
            // B9 is left out because its stock is wrong on purpose, and a rebuild here would hide
            // whether the pages had left it alone.
            if (id != "B9")
                SyncMergeEngine::instance()._recalculateBatchStock(*db, id);
        }
        // If a page rebuilt what it should, rebuilding all the others again changes nothing and
        // the two snapshots are equal.
        EXPECT_EQ(merged, stocks()) << json;
    }
    EXPECT_DOUBLE_EQ(stockOf("B1"), 10.0); // M3 keeps the batch id this file lacks
    // B2 starts at 5 and takes over M1, the sale of 2 first booked on B1, which leaves 3. B3 goes
    // from 20 to 27 with the purchase, then to its new opening stock of 25 once that purchase is
    // deleted. B4 is 3 opening plus 2 returned.
    EXPECT_DOUBLE_EQ(stockOf("B2"), 3.0);
    EXPECT_DOUBLE_EQ(stockOf("B3"), 25.0);
    EXPECT_DOUBLE_EQ(stockOf("B4"), 5.0);
    EXPECT_DOUBLE_EQ(stockOf("B9"), 40.0);
}

TEST_F(SyncMergeEngineTest, TablesMergeInReferenceOrderAndThePageStoresItsCursor) {
    addProduct("P1", "S1");
    // The line comes before its sale in the page, and QJsonObject's sorted keys keep it that way.
    // It can apply only if the engine brings the tables into its own order, parents first.
    merge(R"({
        "sale_items": [{"id": "I1", "sale_id": "S1", "product_id": "P1", "quantity": 1, "unit_price": 5, "subtotal": 5}],
        "sales": [{"id": "S1", "invoice_number": "INV-1", "sale_date": "2026-01-01", "total_amount": 5, "base_amount": 5, "tax_amount": 0}]})",
          42);
    EXPECT_EQ(count("SELECT COUNT(*) FROM sale_items WHERE sale_id = 'S1'"), 1);
    EXPECT_EQ(SyncMetaRepository::instance().getLastPullCursor(), 42);
}

// Rows this file cannot take are set aside with their reason, and so are the rows that refer to them;
// the rest of the page is applied and the cursor moves on. Nothing local changes to make room.
TEST_F(SyncMergeEngineTest, RowsTheFileCannotTakeAreSetAsideAndTheRestOfThePageApplies) {
    // The local product, batch and sale hold the unique values that the page will collide with.
    addProduct("P1", "SKU-1");
    addBatch("B1", "P1", 10);
    db->execute("INSERT INTO sales (id, invoice_number, sale_date, total_amount, base_amount, tax_amount) "
                "VALUES ('L1', 'INV-KPX-0000001', '2026-01-01', 5, 5, 0)");
    // Gathers full rows, not selected columns, so that a change to any column of the three would
    // show in the comparison.
    const auto localRows = [&] {
        return db->query("SELECT * FROM products WHERE id = 'P1'") +
               db->query("SELECT * FROM product_batches WHERE id = 'B1'") +
               db->query("SELECT * FROM sales WHERE id = 'L1'");
    };
    const QList<RowMap> localBefore = localRows();
    // A fixed time lets the time stored with each row set aside be compared exactly.
    clock.setNow(QDateTime(QDate(2026, 1, 2), QTime(9, 0)));
    const SyncMergeSummary summary = merge(R"({
        "units": [{"id": "U1", "name": "Piece", "abbreviation": "pc"}],
        "products": [{"id": "P2", "name": null, "sku": "SKU-2"},
                     {"id": "P3", "name": "Other tea", "sku": "SKU-1"},
                     {"id": "P4", "name": "Coffee", "sku": "SKU-4"}],
        "sales": [{"id": "S1", "invoice_number": "INV-KPX-0000001", "sale_date": "2026-01-02", "total_amount": 7, "base_amount": 7, "tax_amount": 0},
                  {"id": "S2", "invoice_number": "INV-ABC-0000001", "sale_date": "2026-01-02", "total_amount": 9, "base_amount": 9, "tax_amount": 0}],
        "sale_items": [{"id": "I1", "sale_id": "S1", "product_id": "P1", "quantity": 1, "unit_price": 7, "subtotal": 7},
                       {"id": "I2", "sale_id": "S2", "product_id": "P4", "quantity": 1, "unit_price": 9, "subtotal": 9},
                       {"id": "I3", "sale_id": "S2", "product_id": "GONE", "quantity": 1, "unit_price": 9, "subtotal": 9},
                       {"id": "I4", "sale_id": "S2", "product_id": "P2", "quantity": 1, "unit_price": 9, "subtotal": 9}]})",
                                           9);
    // Listed in the order the engine meets them: products, sales, then sale items. I1 and I4 name
    // a parent that failed in this same page and get a sentence about it. GONE was never in the
    // page, so for I3 there is only the database's own foreign key message.
    const QList<SyncMergeSummary::SkippedRow> expected{
        {"products", "P2", "NOT NULL constraint failed: products.name"},
        {"products", "P3", "UNIQUE constraint failed: products.sku"},
        {"sales", "S1", "UNIQUE constraint failed: sales.invoice_number"},
        {"sale_items", "I1", "Its sales row S1 could not be applied."},
        {"sale_items", "I3", "FOREIGN KEY constraint failed"},
        {"sale_items", "I4", "Its products row P2 could not be applied."}};
    EXPECT_EQ(summary.skippedRows(), expected);
    // The same rows as the repository should return them: with the time of the merge, and sorted
    // by table and row id instead of by merge order.
    QList<SyncConflict> listed;
    for (const auto& row : expected)
        listed.append({row.table, row.id, row.reason, clock.nowMs()});
    std::sort(listed.begin(), listed.end(), [](const SyncConflict& a, const SyncConflict& b) {
        return std::tie(a.table, a.rowId) < std::tie(b.table, b.rowId);
    });
    EXPECT_EQ(SyncConflictRepository::instance().conflicts(), listed);
    EXPECT_EQ(summary.counts("products"), (SyncTableCounts{1, 0, 0}));
    EXPECT_EQ(summary.counts("sale_items"), (SyncTableCounts{1, 0, 0}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM units"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM sales WHERE id = 'S2'"), 1);
    // S1 and P3 lost to the local rows. Neither the local invoice number nor the local SKU was
    // changed or given up.
    EXPECT_EQ(localRows(), localBefore);
    // Six rows were set aside and the cursor still moves. If it did not, one bad row would hold up
    // every later pull.
    EXPECT_EQ(SyncMetaRepository::instance().getLastPullCursor(), 9);

    // A later page brings versions the file can take: they apply and leave the list.
    const SyncMergeSummary fixed = merge(R"({
        "products": [{"id": "P2", "name": "Green tea", "sku": "SKU-2"}, {"id": "P1", "name": "Renamed", "sku": "SKU-1"}],
        "sales": [{"id": "S1", "invoice_number": "INV-ABC-0000002", "sale_date": "2026-01-02", "total_amount": 7, "base_amount": 7, "tax_amount": 0}]})",
                                         10);
    EXPECT_TRUE(fixed.skippedRows().isEmpty());
    EXPECT_EQ(cell("SELECT name FROM products WHERE id = 'P2'").text(), "Green tea");
    // A known row keeping its own unique value is no clash.
    EXPECT_EQ(fixed.counts("products"), (SyncTableCounts{1, 1, 0}));
    EXPECT_EQ(cell("SELECT name FROM products WHERE id = 'P1'").text(), "Renamed");
    // The product was updated in place, and its batch still hangs from it.
    EXPECT_EQ(count("SELECT COUNT(*) FROM product_batches WHERE product_id = 'P1'"), 1);
    // Six entries less P2 and S1 leave P3, I1, I3 and I4. I1 stays listed although its sale now
    // exists, because the page did not send the line again.
    EXPECT_EQ(SyncConflictRepository::instance().count(), 4);
    EXPECT_EQ(count("SELECT COUNT(*) FROM sync_conflicts WHERE row_id IN ('P2', 'S1')"), 0);
}

TEST_F(SyncMergeEngineTest, AnyOtherDatabaseErrorRollsTheWholePageBackWithItsCursor) {
    // A cursor from an earlier pull, so that "unchanged" is distinct from "never set".
    SyncMetaRepository::instance().setLastPullCursor(5);
    db->execute("DROP TABLE gst_adjustments");
    // The unit is a row the file could take. It has to vanish with the failed page, or the next
    // attempt would find the page half applied.
    EXPECT_THROW(merge(R"({"units": [{"id": "U1", "name": "Piece", "abbreviation": "pc"}],
                           "gst_adjustments": [{"id": "A1", "adjustment_type": "ITC_REVERSAL"}]})",
                       9),
                 SqlError);
    EXPECT_EQ(count("SELECT COUNT(*) FROM units"), 0);
    EXPECT_EQ(SyncMetaRepository::instance().getLastPullCursor(), 5);
}

namespace {
// The values are awkward on purpose: blanks around the batch id, a quantity sent as text and a
// status in capitals. It gives no rejection reason, so the engine's default text is used.
const char* kRejectedTransfer = R"({"partner_transfers": [{"id": "T1", "donor_business_id": 1,
    "receiver_business_id": 2, "source_product_id": "P1", "source_batch_id": " B1 ", "product_name": "Tea",
    "product_sku": "S1", "batch_number": "1", "quantity": "4", "status": "REJECTED"}]})";

// Transfer T1 of 4 from the sender's batch B1, in `status`.
RowMap transferT1(const QString& status) {
    return RowMap{{"id", "T1"},
                  {"donor_business_id", 1},
                  {"receiver_business_id", 2},
                  {"source_product_id", "P1"},
                  {"source_batch_id", "B1"},
                  {"product_name", "Tea"},
                  {"product_sku", "S1"},
                  {"batch_number", "1"},
                  {"quantity", 4.0},
                  {"status", status}};
}

// The sender's own copy of T1, still waiting for the answer.
void holdPendingTransfer(SqlConnection& db) {
    // Takes the connection as a parameter because it stands outside the fixture, where the member
    // is out of reach.
    db.insert("partner_transfers", transferT1("pending"));
}
} // namespace

TEST_F(SyncMergeEngineTest, RejectedTransferRestoresTheSendersStockOnce) {
    // The batch has an opening stock of 10 and a movement of 4 out to the partner, so its true
    // stock is 6 until the rejection is merged.
    addSentBatch("partner_transfer_out");
    merge(kRejectedTransfer);
    // The same page again, as can happen when a pull is repeated. A second restore would lift the
    // stock to 14.
    merge(kRejectedTransfer);
    EXPECT_DOUBLE_EQ(stockOf("B1"), 10.0);
    const auto restores = db->query("SELECT * FROM inventory_movements WHERE type = 'transfer_restored'");
    ASSERT_EQ(restores.size(), 1);
    const RowMap& restore = restores.first();
    // The trimmed batch id is what ties the restore to the sender's batch. With the blanks kept,
    // the rebuild would not find the movement.
    EXPECT_EQ(restore["batch_id"].text(), "B1");
    // The reference to the transfer marks this movement as the restore of T1.
    EXPECT_EQ(restore["reference_id"].text(), "T1");
    EXPECT_EQ(restore["adjustment_direction"].text(), "in");
    EXPECT_EQ(restore["approved_at"].integer(), clock.nowMs());
    EXPECT_EQ(restore["date"].text(), clock.today().toString(Qt::ISODate));
    EXPECT_EQ(restore["remarks"].text(),
              "Stock restored: Transfer rejected by partner. Reason: Declined by partner");
    // The restore is made on this device, so the cloud has to be told of it. It is the only entry:
    // the merged transfer and the rebuilt stock are not queued.
    const auto outbox = SyncOutboxRepository::instance().getPendingMutations();
    ASSERT_EQ(outbox.size(), 1);
    EXPECT_EQ(outbox.first()["row_id"].text(), restore["id"].text());
    EXPECT_EQ(outbox.first()["table_name"].text(), "inventory_movements");
}

// Transfer and restore arrive together, so the engine must have the page's movements in place
// before it decides whether a restore is still missing. Otherwise each device would add its own.
TEST_F(SyncMergeEngineTest, SecondDeviceOfTheSenderSeesTheFirstDevicesRestoreInTheSamePage) {
    addProduct("P1", "S1");
    addBatch("B1", "P1", 10);
    merge(R"({"partner_transfers": [{"id": "T1", "donor_business_id": 1, "receiver_business_id": 2,
                "source_batch_id": "B1", "product_name": "Tea", "product_sku": "S1", "batch_number": "1",
                "quantity": 4, "status": "rejected", "rejection_reason": "Damaged"}],
              "inventory_movements": [
                {"id": "OUT", "product_id": "P1", "batch_id": "B1", "type": "partner_transfer_out", "quantity": 4, "date": "2026-01-01"},
                {"id": "R1", "product_id": "P1", "batch_id": "B1", "type": "transfer_restored", "reference_id": "T1",
                 "adjustment_type": "partner_transfer_restored", "quantity": 4, "date": "2026-01-01"}]})");
    // Only R1, the restore the first device made, is there, and the outbox stays empty. Stock is
    // 10 - 4 + 4 = 10.
    EXPECT_EQ(count("SELECT COUNT(*) FROM inventory_movements WHERE type = 'transfer_restored'"), 1);
    EXPECT_EQ(SyncOutboxRepository::instance().pendingCount(), 0);
    EXPECT_DOUBLE_EQ(stockOf("B1"), 10.0);
}

TEST_F(SyncMergeEngineTest, RejectedTransferOfAnotherBusinessChangesNothingAndTheHookCanTakeOver) {
    // The transfer itself is stored, but without the source batch there is no stock to give back
    // and nothing to queue.
    merge(kRejectedTransfer); // the source batch is not in this file
    EXPECT_EQ(count("SELECT COUNT(*) FROM inventory_movements"), 0);
    EXPECT_EQ(SyncOutboxRepository::instance().pendingCount(), 0);

    QStringList seen;
    // The hook runs inside the page's transaction, so what it writes through `tx` would be kept or
    // rolled back with the page. It captures `seen` by reference, which is why TearDown has to
    // remove it.
    SyncMergeEngine::instance().setRejectedTransferRestore(
        [&](SqlConnection& tx, const RowMap& transfer, const QString& id, SyncMergeEngine::TouchedBatches&) {
            EXPECT_TRUE(tx.inTransaction());
            seen.append(id + ":" + transfer["status"].text());
        });
    // T1 is held as rejected now: only the transfer new to this file is handed on.
    merge(R"({"partner_transfers": [
        {"id": "T1", "donor_business_id": 1, "receiver_business_id": 2, "source_batch_id": "B1",
         "product_name": "Tea", "product_sku": "S1", "batch_number": "1", "quantity": 4, "status": "REJECTED"},
        {"id": "T2", "donor_business_id": 1, "receiver_business_id": 2, "source_batch_id": "B1",
         "product_name": "Tea", "product_sku": "S1", "batch_number": "1", "quantity": 1, "status": "Rejected"}]})");
    // The status reaches the hook as the cloud wrote it, capital letter included, so a hook that
    // compares it must ignore case.
    EXPECT_EQ(seen, QStringList{"T2:Rejected"});
}

// A pending copy, or none, takes an answer, and a rejection then gives the sender its stock back; a
// decided copy keeps its answer, the pulled row is set aside and no stock moves.
TEST_F(SyncMergeEngineTest, ATransfersAnswerIsFinalAndOnlyAPendingOrMissingCopyIsRestored) {
    // Each case fixes the three statuses (held, pulled and kept) and the two possible effects. No
    // case both sets the row aside and restores stock.
    struct Case {
        const char* name;
        const char* held; // the local copy's status, none for no copy
        const char* pulled;
        const char* kept; // the status the file holds after the page
        bool setAside;
        bool restored;
    };
    // Whether two answers are the same is decided without regard to case: "ACCEPTED" over
    // "accepted" is taken and stored as pulled. A blank status counts as a different answer and
    // cannot undo a decided one.
    const Case cases[] = {
        {"pending, answered rejected", "pending", "rejected", "rejected", false, true},
        {"pending, answered accepted", "pending", "Accepted", "Accepted", false, false},
        {"pending, still pending", "pending", "pending", "pending", false, false},
        {"no copy, pulled rejected", nullptr, "rejected", "rejected", false, true},
        {"no copy, pulled accepted", nullptr, "accepted", "accepted", false, false},
        {"accepted, pulled rejected", "accepted", "rejected", "accepted", true, false},
        {"accepted, pulled pending", "accepted", "pending", "accepted", true, false},
        {"accepted, pulled blank", "accepted", "", "accepted", true, false},
        {"rejected, pulled accepted", "rejected", "accepted", "rejected", true, false},
        {"rejected, pulled pending", "rejected", "PENDING", "rejected", true, false},
        {"accepted, pulled again in capitals", "accepted", "ACCEPTED", "ACCEPTED", false, false},
        {"rejected, pulled again", "rejected", "rejected", "rejected", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows that refer to others go first, so batches are emptied before the products they
        // belong to and no foreign key is broken.
        for (const char* table : {"sync_conflicts", "sync_outbox", "inventory_movements", "partner_transfers",
                                  "product_batches", "products"})
            db->execute(QStringLiteral("DELETE FROM ") + table);
        addSentBatch("transfer_out");
        // Sets the stock to what the movement leaves, 10 - 4 = 6. A case without a restore
        // rebuilds nothing, so the number has to be right beforehand.
        db->execute("UPDATE product_batches SET current_stock = 6 WHERE id = 'B1'");
        if (c.held) {
            holdPendingTransfer(*db);
            // The sold quantity of 0 differs from the 1 in the pulled row, so it shows whether any
            // other column came through along with the status.
            db->execute("UPDATE partner_transfers SET status = ?, sold_quantity = 0 WHERE id = 'T1'",
                        {QString::fromLatin1(c.held)});
        }
        const RowMap before = db->query("SELECT * FROM partner_transfers WHERE id = 'T1'").value(0);

        // Made from the same base row as the held copy, so status and sold quantity are the only
        // differences between the two.
        RowMap pulledRow = transferT1(QString::fromLatin1(c.pulled));
        pulledRow.set("sold_quantity", 1.0);
        const QJsonObject pulled = QJsonDocument::fromJson(pulledRow.toJsonText().toUtf8()).object();
        const SyncMergeSummary summary = SyncMergeEngine::instance().applyPullPayload(
            QJsonObject{{"partner_transfers", QJsonArray{pulled}}}, *db, 0);

        const RowMap after = db->query("SELECT * FROM partner_transfers WHERE id = 'T1'").value(0);
        EXPECT_EQ(after["status"].text(), c.kept);
        EXPECT_EQ(summary.skippedRows().size(), c.setAside ? 1 : 0);
        EXPECT_EQ(SyncConflictRepository::instance().count(), c.setAside ? 1 : 0);
        if (c.setAside) {
            EXPECT_EQ(after, before); // not one column of the decided row changed
            // The reason names both answers, the pulled one in lower case. For "PENDING" it ends
            // in "cannot make it pending.", and an empty status is spelled out as "blank".
            EXPECT_EQ(summary.skippedRows().first().reason,
                      QStringLiteral("The transfer is already %1 here; a pulled row cannot make it %2.")
                          .arg(QString::fromLatin1(c.held), *c.pulled
                                                                ? QString::fromLatin1(c.pulled).toLower()
                                                                : QStringLiteral("blank")));
        } else {
            EXPECT_DOUBLE_EQ(after["sold_quantity"].toDouble(), 1);
        }
        EXPECT_EQ(count("SELECT COUNT(*) FROM inventory_movements WHERE type = 'transfer_restored'"),
                  c.restored ? 1 : 0);
        // Each restore is queued for the cloud exactly once, and the other cases queue nothing,
        // even when the transfer itself changed.
        EXPECT_EQ(SyncOutboxRepository::instance().pendingCount(), c.restored ? 1 : 0);
        // After a restore the batch is rebuilt to 10 - 4 + 4 = 10. In the other cases it keeps the
        // 6 set above.
        EXPECT_DOUBLE_EQ(stockOf("B1"), c.restored ? 10.0 : 6.0);
    }
}

TEST_F(SyncMergeEngineTest, ASetAsideAnswerLeavesTheListWhenTheCloudAgreesWithTheFileAgain) {
    addProduct("P1", "S1");
    addBatch("B1", "P1", 10);
    holdPendingTransfer(*db);
    // A decided copy, so that any other answer from the cloud is refused until the cloud says
    // "accepted" again.
    db->execute("UPDATE partner_transfers SET status = 'accepted' WHERE id = 'T1'");
    // A page that replays the transfer's history ends in the same answer: nothing stays listed.
    merge(R"({"partner_transfers": [{"id": "T1", "source_batch_id": "B1", "quantity": 4, "status": "pending"},
                                    {"id": "T1", "source_batch_id": "B1", "quantity": 4, "status": "accepted"}]})");
    // The pending version was set aside first, and the accepted one after it in the same page took
    // the entry off again, so rows are handled in the order the page gives them.
    EXPECT_EQ(SyncConflictRepository::instance().count(), 0);
    merge(kRejectedTransfer);
    EXPECT_EQ(SyncConflictRepository::instance().count(), 1);
    EXPECT_EQ(cell("SELECT status FROM partner_transfers WHERE id = 'T1'").text(), "accepted");
    // Only the status and the sold quantity are sent. The matching answer both clears the entry
    // and lets the other column be written.
    merge(R"({"partner_transfers": [{"id": "T1", "status": "accepted", "sold_quantity": 2}]})");
    EXPECT_EQ(SyncConflictRepository::instance().count(), 0);
    EXPECT_DOUBLE_EQ(cell("SELECT sold_quantity FROM partner_transfers WHERE id = 'T1'").toDouble(), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM inventory_movements"), 0);
}

TEST_F(SyncMergeEngineTest, ReturnedBatchStatesAreWrittenAsGiven) {
    addProduct("P1", "S1");
    addBatch("B1", "P1", 10);
    addBatch("B2", "P1", 10);
    // Of the five entries, two count: B1, and B2 named by its client_id. The entry without a
    // current_stock, the unknown batch and the bare text do not.
    const int changed = SyncMergeEngine::instance().applyUpdatedBatches(*db, QJsonDocument::fromJson(R"([
        {"id": "B1", "current_stock": "7.5", "cost_price": null, "selling_price": 9, "updated_at": 1700000000},
        {"id": null, "client_id": "B2", "current_stock": 3},
        {"id": "B2", "selling_price": 1},
        {"id": "NOPE", "current_stock": 1}, "x"])")
                                                                                 .array());
    EXPECT_EQ(changed, 2);
    // The stock is stored as sent, here from text, although the opening stock of 10 with no
    // movements would rebuild to 10. This path does no rebuild.
    EXPECT_DOUBLE_EQ(stockOf("B1"), 7.5);
    // A null in the entry leaves the column alone, so the cost price stays at 5.
    EXPECT_DOUBLE_EQ(cell("SELECT cost_price FROM product_batches WHERE id = 'B1'").real(), 5.0);
    EXPECT_DOUBLE_EQ(cell("SELECT selling_price FROM product_batches WHERE id = 'B1'").real(), 9.0);
    // Unlike on a pulled page, the number is not scaled from seconds to milliseconds.
    EXPECT_EQ(cell("SELECT updated_at FROM product_batches WHERE id = 'B1'").integer(), 1700000000);
    EXPECT_DOUBLE_EQ(stockOf("B2"), 3.0);
    // These states come back from the cloud. Queuing them would send the cloud its own values
    // again.
    EXPECT_EQ(SyncOutboxRepository::instance().pendingCount(), 0);
}

// Rebuilding a batch's stock changes the stock alone: the row's other columns, updated_at too, stay as
// the cloud sent them, so two tills that pulled the same changes hold the same row.
TEST_F(SyncMergeEngineTest, ARebuiltBatchKeepsEveryColumnButItsStockAsTheCloudSentIt) {
    addProduct("P1", "S1");
    // current_stock is left out of this list on purpose, as it is the one column a rebuild may
    // change.
    const QString columns = QStringLiteral("cost_price, selling_price, mrp, opening_stock, updated_at");
    const auto batchRow = [&] {
        return db->query(QStringLiteral("SELECT %1 FROM product_batches WHERE id = 'B1'").arg(columns))
            .value(0);
    };
    // Moves the test clock, so that a rebuild which stamped the row with the local time would
    // differ from the time the cloud sent.
    clock.advanceMs(5000);
    merge(R"({"product_batches": [{"id": "B1", "product_id": "P1", "batch_number": "1", "cost_price": 5,
              "selling_price": 8, "mrp": 9, "opening_stock": 10, "current_stock": 10,
              "updated_at": 1798128397797}],
              "inventory_movements": [{"id": "M1", "product_id": "P1", "batch_id": "B1", "type": "sale",
              "quantity": 3, "date": "2026-01-01"}]})");
    // The page sends 10, and the sale of 3 in the same page makes it 7, so a rebuild did take
    // place before the other columns are compared.
    EXPECT_DOUBLE_EQ(stockOf("B1"), 7.0);
    EXPECT_EQ(batchRow(), (RowMap{{"cost_price", 5.0},
                                  {"selling_price", 8.0},
                                  {"mrp", 9.0},
                                  {"opening_stock", 10.0},
                                  {"updated_at", qint64(1798128397797)}}));

    // An update of the batch and a movement of it in a later page: the same again.
    clock.advanceMs(5000);
    // Only two columns of the batch are sent this time. Stock becomes 10 - 3 - 1 = 6, and the new
    // updated_at must survive the rebuild that follows it.
    merge(R"({"product_batches": [{"id": "B1", "selling_price": 8.5, "updated_at": 1798128398105}],
              "inventory_movements": [{"id": "M2", "product_id": "P1", "batch_id": "B1", "type": "sale",
              "quantity": 1, "date": "2026-01-02"}]})");
    EXPECT_DOUBLE_EQ(stockOf("B1"), 6.0);
    EXPECT_EQ(batchRow().value("updated_at").integer(), qint64(1798128398105));
    EXPECT_EQ(batchRow().value("selling_price").real(), 8.5);
}

// A file at the current version whose list of sync conflicts is gone gets it back when it is opened,
// so pulls keep working instead of failing on the missing table.
TEST_F(SyncMergeEngineTest, AFileWithoutItsConflictListGetsItWhenOpened) {
    // The table has to be dropped before the database is closed, since it is the opening that puts
    // it back.
    db->executeScript(QStringLiteral("DROP TABLE sync_conflicts"));
    AppDatabase::instance().close();
    db = AppDatabase::instance().database();
    // The version has not moved, so the table's return does not come from a step up to a newer
    // schema. The number has to follow the schema's version when that is raised.
    EXPECT_EQ(cell("PRAGMA user_version").integer(), 11);
    // P1 has no name and must be set aside, so the merge has to write to the recreated table. P2
    // shows that the rest of the page still applies.
    merge(R"({"products": [{"id": "P1", "name": null, "sku": "SKU-1"},
                           {"id": "P2", "name": "Tea", "sku": "SKU-2"}]})",
          4);
    EXPECT_EQ(SyncConflictRepository::instance().count(), 1);
    EXPECT_EQ(cell("SELECT name FROM products WHERE id = 'P2'").text(), "Tea");
    EXPECT_EQ(SyncMetaRepository::instance().getLastPullCursor(), 4);
}
