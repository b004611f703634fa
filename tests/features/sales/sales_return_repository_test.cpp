/*
 * Runs sales returns through the repository against the app's database and compares what was
 * stored, queued for sync and answered. A test usually makes a sale with the fixtures, returns
 * part of it, then reads the tables back; refusals are checked by comparing a dump of the affected
 * tables before and after. The clock is pinned, so dates, timestamps and financial years are
 * exact. Stock carries over between the steps and cases of one test, and marks in the outbox must
 * be taken after the sale, or the sale's own rows would be counted with the return's.
 */
#include "core/database/app_database.h"
#include "core/database/sql_connection.h"
#include "core/providers/settings_provider.h"
#include "core/services/gst_calculation_service.h"
#include "features/sales/data/sales_repository.h"
#include "features/sales/data/sales_return_error.h"
#include "support/catalogue_fixture.h"
#include "support/platform_fixture.h"
#include "support/purchase_fixture.h"
#include "support/return_fixture.h"
#include "support/sale_fixture.h"
#include "support/series_number.h"
#include "support/written_rows.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {
// Everything a return writes, to show that a refused one left the file as it was.
const QStringList kReturnTables{
    "sales_returns", "sales_return_items", "product_batches", "inventory_movements",
    "gst_documents", "ledger_entries",     "sync_outbox",     "sales"};

// Shared set-up and helpers: a pinned clock, an open connection and one product with 10 units in
// its first batch. The helpers read the tables directly rather than through the repository, so
// they check it independently.
class SalesReturnRepositoryTest : public PlatformFixture {
protected:
    // The order matters: the base class goes first, the clock is set before its time is copied
    // into now, and the connection is fetched before the row checker is built on it.
    void SetUp() override {
        PlatformFixture::SetUp();
        clock.setNow(QDateTime(QDate(2026, 3, 15), QTime(10, 30)));
        now = clock.nowMs();
        db = AppDatabase::instance().database();
        written = WrittenRows(db);
        // Three units of tea come to a taxable 100.00 with 9.00 CGST and 9.00 SGST.
        tea = CatalogueFixture::product(QStringLiteral("TEA"), 10, 100.0 / 3, 18);
    }

    // Reads the batch by id alone, without looking at deleted_at, so it also serves for batches a
    // test has retired.
    double stockOf(const QString& batchId) {
        return db
            ->queryValue(QStringLiteral("SELECT current_stock FROM product_batches WHERE id = ?"), {batchId})
            .toDouble();
    }

    // Ordering by rowid gives the order in which the rows were queued, which the tests compare
    // with the order of the writes. The bound is exclusive, so a mark from lastOutboxRow leaves
    // out the row it names.
    QList<RowMap> outboxSince(qint64 rowid) {
        return db->query(QStringLiteral("SELECT table_name, row_id, operation, payload FROM sync_outbox "
                                        "WHERE rowid > ? ORDER BY rowid"),
                         {rowid});
    }

    // An empty outbox gives 0 instead of NULL, and passing 0 on to outboxSince then selects from
    // the first row.
    qint64 lastOutboxRow() {
        return db->queryValue(QStringLiteral("SELECT COALESCE(MAX(rowid), 0) FROM sync_outbox")).toInteger();
    }

    // Runs a return that must fail and hands back its error, so that the caller can compare the
    // message. Only SalesReturnError is caught; another exception type escapes and fails the test.
    // If nothing is thrown, the failure is recorded without stopping, because a function that
    // returns a value cannot use the fatal assertions, and the empty message then fails the
    // caller's comparison too.
    SalesReturnError refusalOf(const QList<SalesReturnDraftItem>& items, const QString& saleId) {
        try {
            repository.processSalesReturn(items, std::nullopt, saleId);
        } catch (const SalesReturnError& e) {
            return e;
        }
        ADD_FAILURE() << "the return was not refused";
        return SalesReturnError(QString());
    }

    // A copy of the clock's time in milliseconds, not a live reading: a test that moves the clock
    // must read it again before comparing timestamps.
    qint64 now = 0;
    std::shared_ptr<SqlConnection> db;
    WrittenRows written;
    SalesRepository repository;
    // Kept as it stood at set-up. Current stock is read from the table with stockOf, not from the
    // batches in here.
    Product tea;
};
} // namespace

TEST_F(SalesReturnRepositoryTest,
       AReturnWritesTheCreditNoteWithItsLinesStockMovementDocumentAndLedgerInOrder) {
    // The registration and the customer share state code 10, which is why the rows below expect
    // INTRA_STATE with CGST and SGST and an IGST of 0. The registration's id is read back because
    // the document row must point to it.
    PurchaseFixture::registration(QStringLiteral("10"));
    const QString registrationId = db->queryValue(QStringLiteral("SELECT id FROM gst_registrations")).text();
    const Customer asha = PurchaseFixture::customer(QStringLiteral("Asha Stores"), QStringLiteral("10"),
                                                    QStringLiteral("10AAAPL1234C1ZT"));
    const QString batchId = *tea.batches.first().id;
    const Sale sale = SaleFixture::creditSale({{tea, tea.batches.first(), 3}}, *asha.id);
    const SaleItem sold = ReturnFixture::itemsOf(sale).first();
    // A minute passes between sale and return, so a row stamped with the sale's time would not
    // match. The time is then read again for the expectations, and the mark is taken last, which
    // keeps the sale's own outbox rows out of the count.
    clock.advanceSeconds(60);
    now = clock.nowMs();
    const qint64 mark = lastOutboxRow();

    const SalesReturn note = repository.processSalesReturn({ReturnFixture::line(sold, 1)},
                                                           QStringLiteral("  Wrong size "), *sale.id);
    const QString number = seriesNumber("CN", 1);
    EXPECT_EQ(note.returnNumber, number);
    EXPECT_EQ(note.returnDate, QStringLiteral("2026-03-15"));
    EXPECT_EQ(note.condition, QStringLiteral("good"));
    // One of three units: 33.33 of the 100.00 taxable, and 3.00 each of the 9.00 CGST and 9.00
    // SGST, so 33.33 + 6.00 = 39.33.
    EXPECT_DOUBLE_EQ(note.totalAmount, 39.33);
    EXPECT_DOUBLE_EQ(note.baseAmount, 33.33);
    EXPECT_DOUBLE_EQ(note.taxAmount, 6);
    EXPECT_EQ(note.status, QStringLiteral("completed"));
    // Answered as passed in; stored trimmed.
    EXPECT_EQ(note.remarks, QStringLiteral("  Wrong size "));

    const QString returnId = *note.id;
    // The ids of the written rows are not known beforehand, so they are looked up for the
    // comparison. The line needs no filter because this return is the only one in the test; the
    // other three tables are narrowed by type.
    const SqlValue lineId = db->queryValue(QStringLiteral("SELECT id FROM sales_return_items"));
    const SqlValue movementId =
        db->queryValue(QStringLiteral("SELECT id FROM inventory_movements WHERE type = 'sales_return'"));
    const SqlValue documentId =
        db->queryValue(QStringLiteral("SELECT id FROM gst_documents WHERE document_type = 'CREDIT_NOTE'"));
    const SqlValue ledgerId =
        db->queryValue(QStringLiteral("SELECT id FROM ledger_entries WHERE reference_type = 'sales_return'"));
    const QList<RowMap> queued = outboxSince(mark);
    // Fatal on purpose: the checks below index entries 0 to 5, and a shorter list would be read
    // past its end.
    ASSERT_EQ(queued.size(), 6);
    // The header comes first and carries the same number twice, as return_number and as
    // credit_note_number. The invoice and customer details are stored with the note itself. The
    // invoice date equals the return date only because the clock moved by a single minute.
    written.expectWrite(queued[0], "sales_returns", "INSERT",
                        RowMap{{"id", returnId},
                               {"sale_id", *sale.id},
                               {"return_number", number},
                               {"return_date", "2026-03-15"},
                               {"condition", "good"},
                               {"document_type", "CREDIT_NOTE"},
                               {"credit_note_number", number},
                               {"original_invoice_number", sale.invoiceNumber},
                               {"original_invoice_date", "2026-03-15"},
                               {"original_sale_id", *sale.id},
                               {"customer_gstin", "10AAAPL1234C1ZT"},
                               {"customer_name_snapshot", "Asha Stores"},
                               {"customer_state_code", "10"},
                               {"customer_state_name", "Bihar"},
                               {"supply_type", "INTRA_STATE"},
                               {"place_of_supply_state_code", "10"},
                               {"place_of_supply_state_name", "Bihar"},
                               {"reverse_charge", 0},
                               {"taxable_amount", 33.33},
                               {"cgst_amount", 3.0},
                               {"sgst_amount", 3.0},
                               {"igst_amount", 0.0},
                               {"cess_amount", 0.0},
                               {"total_amount", 39.33},
                               {"base_amount", 33.33},
                               {"tax_amount", 6.0},
                               {"status", "completed"},
                               {"user_id", SqlValue()},
                               {"remarks", "Wrong size"},
                               {"created_at", now},
                               {"updated_at", now},
                               {"deleted_at", SqlValue()}});
    // The unit price stays the unrounded 100 / 3 of the sale, while subtotal and taxable value are
    // the rounded share, 33.33. The rates are those of the sold line; only the amounts shrink with
    // the quantity.
    written.expectWrite(queued[1], "sales_return_items", "INSERT",
                        RowMap{{"id", lineId},
                               {"sales_return_id", returnId},
                               {"sale_item_id", *sold.id},
                               {"product_id", *tea.id},
                               {"batch_id", batchId},
                               {"quantity", 1.0},
                               {"unit_price", 100.0 / 3},
                               {"cost_price", SqlValue()},
                               {"subtotal", 33.33},
                               {"hsn_code", SqlValue()},
                               {"tax_category", "TAXABLE"},
                               {"discount_type", "NONE"},
                               {"discount_value", 0.0},
                               {"discount_amount", 0.0},
                               {"taxable_value", 33.33},
                               {"gst_rate", 18.0},
                               {"cgst_rate", 9.0},
                               {"cgst_amount", 3.0},
                               {"sgst_rate", 9.0},
                               {"sgst_amount", 3.0},
                               {"igst_rate", 0.0},
                               {"igst_amount", 0.0},
                               {"cess_rate", 0.0},
                               {"cess_amount", 0.0},
                               {"tax_amount", 6.0},
                               {"total_amount", 39.33},
                               {"condition", "good"},
                               {"created_at", now},
                               {"updated_at", now},
                               {"line_number", 1}});
    // 10 units at the start, less 3 sold, plus 1 returned, gives 8. The row holds the resulting
    // stock and not the difference.
    written.expectWrite(queued[2], "product_batches", "UPDATE",
                        RowMap{{"id", batchId}, {"current_stock", 8.0}, {"updated_at", now}});
    // Here reference_id holds the credit note number, whereas the ledger row further down puts the
    // return's id in its column of that name. A query that joins on reference_id has to tell the
    // two apart. The movement counts as approved at once, with a time but no approver.
    written.expectWrite(queued[3], "inventory_movements", "INSERT",
                        RowMap{{"id", movementId},
                               {"product_id", *tea.id},
                               {"batch_id", batchId},
                               {"type", "sales_return"},
                               {"reference_id", number},
                               {"reference_type", "sales_return"},
                               {"adjustment_type", "customer_return"},
                               {"adjustment_direction", "in"},
                               {"approval_status", "approved"},
                               {"approved_by", SqlValue()},
                               {"approved_at", now},
                               {"condition", "good"},
                               {"quantity", 1.0},
                               {"remarks", "Credit Note " + number + " (Condition: good)"},
                               {"date", "2026-03-15"},
                               {"user_id", SqlValue()},
                               {"created_at", now},
                               {"updated_at", now},
                               {"deleted_at", SqlValue()}});
    // The 15th of March 2026 still belongs to the financial year 2025-26, which ends on 31 March.
    // The source columns lead back from the document to the return's header.
    written.expectWrite(queued[4], "gst_documents", "INSERT",
                        RowMap{{"id", documentId},
                               {"gst_registration_id", registrationId},
                               {"document_type", "CREDIT_NOTE"},
                               {"document_number", number},
                               {"document_date", "2026-03-15"},
                               {"financial_year", "2025-26"},
                               {"series", seriesOf("CN")},
                               {"status", "ACTIVE"},
                               {"source_table", "sales_returns"},
                               {"source_id", returnId},
                               {"created_at", now},
                               {"updated_at", now}});
    // The debit is the whole credit, 33.33 taxable and 6.00 tax in one entry, so it must equal the
    // note's total amount.
    written.expectWrite(
        queued[5], "ledger_entries", "INSERT",
        RowMap{{"id", ledgerId},
               {"inventory", SqlValue()},
               {"date", "2026-03-15"},
               {"reference", number},
               {"account", "Sales Returns Account"},
               {"description", "Credit Note " + number + " for Invoice " + sale.invoiceNumber},
               {"debit", 39.33},
               {"credit", 0.0},
               {"balance", 39.33},
               {"currency_code", "INR"},
               {"currency_symbol", "₹"},
               {"reference_type", "sales_return"},
               {"reference_id", returnId},
               {"created_at", now},
               {"updated_at", now},
               {"deleted_at", SqlValue()}});

    // The credit sale itself is left as it was: still wholly due.
    const RowMap saleRow = written.stored(QStringLiteral("sales"), *sale.id);
    EXPECT_DOUBLE_EQ(saleRow["paid_amount"].toDouble(), 0);
    // 100.00 taxable and 18.00 tax make the 118 owed; the 39.33 credit is not set off against it
    // in the sale's row.
    EXPECT_DOUBLE_EQ(saleRow["due_amount"].toDouble(), 118);
    EXPECT_EQ(saleRow["payment_status"].text(), QStringLiteral("unpaid"));
    EXPECT_EQ(saleRow["status"].text(), QStringLiteral("completed"));
}

// Follows one sold line of 3 units until nothing is left: 1 is returned, 3 are refused, 2 are
// returned, and a last 1 is refused.
TEST_F(SalesReturnRepositoryTest, ALineReturnedInTwoStepsAddsUpAndNotOneUnitMoreIsTaken) {
    const QString batchId = *tea.batches.first().id;
    const Sale sale = SaleFixture::cashSale({{tea, tea.batches.first(), 3}});
    const SaleItem sold = ReturnFixture::itemsOf(sale).first();
    const QString itemId = *sold.id;

    const SalesReturn first =
        repository.processSalesReturn({ReturnFixture::line(sold, 1)}, std::nullopt, *sale.id);
    EXPECT_DOUBLE_EQ(first.baseAmount, 33.33);
    // The map is keyed by the id of the sale line, not by product, so two lines of one product
    // would be counted apart.
    EXPECT_EQ(repository.getReturnedQuantitiesForSale(*sale.id), (QMap<QString, double>{{itemId, 1.0}}));

    // Three more is one beyond the two left: refused, and nothing of it is written.
    const QString before = CatalogueFixture::contents(kReturnTables);
    // The whole sentence is compared, including its number formats: the asked and bought
    // quantities show one decimal, the available and returned ones two. With 3 bought and 1
    // returned, 2.00 are left.
    EXPECT_EQ(refusalOf({ReturnFixture::line(sold, 3)}, *sale.id).message(),
              QStringLiteral("Cannot return 3.0 units for item (ID: ") + itemId +
                  QStringLiteral("). Only 2.00 units are available for return (Bought: 3.0, Already "
                                 "Returned: 1.00)."));
    EXPECT_EQ(CatalogueFixture::contents(kReturnTables), before);

    // Exactly the remainder passes, and the two parts make up the sold taxable value.
    const SalesReturn second =
        repository.processSalesReturn({ReturnFixture::line(sold, 2)}, std::nullopt, *sale.id);
    // Two thirds of 100.00 is 66.67 and the tax is 6.00 + 6.00. With the first note's 33.33 this
    // makes exactly 100.00, and the totals 39.33 + 78.67 make the 118.00 of the sale.
    EXPECT_DOUBLE_EQ(second.baseAmount, 66.67);
    EXPECT_DOUBLE_EQ(second.taxAmount, 12);
    EXPECT_DOUBLE_EQ(first.baseAmount + second.baseAmount, 100.00);
    EXPECT_DOUBLE_EQ(first.totalAmount + second.totalAmount, sale.totalAmount);
    // The refused attempt in between used up no number: the second successful return gets serial
    // 2.
    EXPECT_EQ(second.returnNumber, seriesNumber("CN", 2));
    EXPECT_DOUBLE_EQ(stockOf(batchId), 10);

    // A new dump is needed because the second return has changed the tables since the first one
    // was taken.
    const QString full = CatalogueFixture::contents(kReturnTables);
    EXPECT_EQ(refusalOf({ReturnFixture::line(sold, 1)}, *sale.id).message(),
              QStringLiteral("Cannot return 1.0 units for item (ID: ") + itemId +
                  QStringLiteral("). Only 0.00 units are available for return (Bought: 3.0, Already "
                                 "Returned: 3.00)."));
    EXPECT_EQ(CatalogueFixture::contents(kReturnTables), full);
}

// The sale has 2 units and none returned, so the quantity limit plays no part in these cases; each
// is refused for another reason.
TEST_F(SalesReturnRepositoryTest, RefusalsNameTheirReasonAndWriteNothing) {
    const Sale sale = SaleFixture::cashSale({{tea, tea.batches.first(), 2}});
    const SaleItem sold = ReturnFixture::itemsOf(sale).first();
    // Taken once and compared after every case, so a row left behind by one refusal fails that
    // case and those after it.
    const QString before = CatalogueFixture::contents(kReturnTables);
    struct Case {
        const char* name;
        QList<SalesReturnDraftItem> items;
        QString saleId;
        QString sentence;
    };
    const QList<Case> cases{
        {"no lines", {}, *sale.id, QStringLiteral("Please select at least 1 item quantity to return")},
        {"zero units",
         {ReturnFixture::line(sold, 0)},
         *sale.id,
         QStringLiteral("Return quantity must be greater than 0.")},
        // A later bad line refuses the lines before it too.
        {"negative second line",
         {ReturnFixture::line(sold, 1), ReturnFixture::line(sold, -1)},
         *sale.id,
         QStringLiteral("Return quantity must be greater than 0.")},
        {"unknown sale",
         {ReturnFixture::line(sold, 1)},
         QStringLiteral("NO-SUCH-SALE"),
         QStringLiteral("Original sale record (ID: NO-SUCH-SALE) not found.")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(refusalOf(c.items, c.saleId).message(), c.sentence) << c.name;
        EXPECT_EQ(CatalogueFixture::contents(kReturnTables), before) << c.name;
    }
}

// The returned units always get a movement and a credit; the condition decides only whether the
// batch's stock goes up.
TEST_F(SalesReturnRepositoryTest, DamagedAndDefectiveUnitsAreLoggedButNotRestocked) {
    struct Case {
        QString condition;
        bool restocked;
    };
    // Spaces around the word and its case make no difference to the decision. Only damaged and
    // defective keep units out of stock; a free text such as "opened box" is restocked like good.
    const QList<Case> cases{
        {QStringLiteral("good"), true},       {QStringLiteral("Good "), true},
        {QStringLiteral("damaged"), false},   {QStringLiteral("  DAMAGED"), false},
        {QStringLiteral("defective"), false}, {QStringLiteral(" DeFective  "), false},
        {QStringLiteral("opened box"), true},
    };
    const QString batchId = *tea.batches.first().id;
    // The cases share one batch and its 10 units. The four that are not restocked use up 2 each,
    // which leaves exactly the 2 that the last case sells, so a further case of that kind needs
    // more opening stock.
    for (const Case& c : cases) {
        const Sale sale = SaleFixture::cashSale({{tea, tea.batches.first(), 2}});
        // Read after the sale, so that the comparison shows the effect of the return alone. The
        // outbox mark is taken here for the same reason.
        const double stock = stockOf(batchId);
        const qint64 mark = lastOutboxRow();
        const SalesReturn note = ReturnFixture::returnLine(sale, 0, 2, c.condition);
        const std::string name = c.condition.toStdString();

        EXPECT_DOUBLE_EQ(stockOf(batchId), c.restocked ? stock + 2 : stock) << name;
        // The movement is found by the credit note number. If there is none, value(0) gives an
        // empty row and the checks below fail instead of reading out of range.
        const RowMap movement =
            db->query(QStringLiteral("SELECT * FROM inventory_movements WHERE reference_id = ?"),
                      {note.returnNumber})
                .value(0);
        EXPECT_EQ(movement["batch_id"].text(), batchId) << name;
        EXPECT_EQ(movement["adjustment_type"].text(),
                  c.restocked ? QStringLiteral("customer_return") : QStringLiteral("damaged_return"))
            << name;
        // The direction stays "in" even where no stock was added, so summing the movements by
        // direction alone would not give the batch's stock; adjustment_type tells the two kinds
        // apart.
        EXPECT_EQ(movement["adjustment_direction"].text(), QStringLiteral("in")) << name;
        // The column holds the tidied word, the remark the text as given: "  DAMAGED" is stored as
        // "damaged" but quoted with its spaces and capitals in the remark.
        EXPECT_EQ(movement["condition"].text(), c.condition.trimmed().toLower()) << name;
        EXPECT_EQ(movement["remarks"].text(), QStringLiteral("Credit Note ") + note.returnNumber +
                                                  QStringLiteral(" (Condition: ") + c.condition +
                                                  QLatin1Char(')'))
            << name;
        // The header and the line keep the condition as given.
        EXPECT_EQ(note.condition, c.condition) << name;
        EXPECT_EQ(db->queryValue(
                        QStringLiteral("SELECT condition FROM sales_return_items WHERE sales_return_id = ?"),
                        {*note.id})
                      .text(),
                  c.condition)
            << name;
        QStringList tables;
        for (const RowMap& row : outboxSince(mark))
            tables.append(row["table_name"].text());
        // Built in the order of the writes. The batch update, when there is one, sits between the
        // line and the movement; without it the list has five entries instead of six.
        QStringList expected{"sales_returns", "sales_return_items"};
        if (c.restocked)
            expected.append("product_batches");
        expected << "inventory_movements"
                 << "gst_documents"
                 << "ledger_entries";
        EXPECT_EQ(tables, expected) << name;
    }
}

TEST_F(SalesReturnRepositoryTest, ALineSoldWithoutABatchGoesBackToTheProductsFallBackBatch) {
    // Two primary batches and one that is not: the smallest id among the primary ones takes the units.
    const ProductBatch second = CatalogueFixture::addBatch(tea, QStringLiteral("B-2"), 5);
    const ProductBatch third = CatalogueFixture::addBatch(tea, QStringLiteral("B-3"), 5);
    db->execute(QStringLiteral("UPDATE product_batches SET is_primary = 0 WHERE id = ?"), {*second.id});
    db->execute(QStringLiteral("UPDATE product_batches SET is_primary = 1 WHERE id = ?"), {*third.id});
    const QString first = *tea.batches.first().id;
    // Which of the two ids is smaller is not assumed, so the expected batch is worked out here.
    // The second batch is left out because it was made non-primary above.
    const QString fallback = std::min(first, *third.id);

    // One way a sold line may name its batch, whether the batches are live at the time of the
    // return, and where the units and the movement must end up.
    struct Case {
        QString soldBatch;
        bool batchesLive;
        // Empty: no batch takes the units.
        QString restockedInto;
        QString movementBatch;
    };
    // Both an empty batch and the value "0" count as no batch, yet they stay distinct in what is
    // stored when no fallback is found: the movement then has an empty batch or "0".
    const QList<Case> cases{
        {QString(), true, fallback, fallback},
        {QStringLiteral("0"), true, fallback, fallback},
        // Without a live batch nothing is restocked and the movement keeps the sold line's value.
        {QString(), false, QString(), QString()},
        {QStringLiteral("0"), false, QString(), QStringLiteral("0")},
        // A sold batch retired since still takes its units back.
        {*second.id, false, *second.id, *second.id},
    };
    for (const Case& c : cases) {
        // Undoes the retiring done by an earlier case, so each round starts with live batches
        // whatever the order of the table.
        db->execute(QStringLiteral("UPDATE product_batches SET deleted_at = NULL"));
        // The sale is made from the first batch as usual and its line is rewritten afterwards.
        // Every round therefore takes its unit from the first batch, and only the return depends
        // on the case. Retiring the batches also has to wait until the sale is done.
        const Sale sale = SaleFixture::cashSale({{tea, tea.batches.first(), 1}});
        db->execute(QStringLiteral("UPDATE sale_items SET batch_id = ? WHERE sale_id = ?"),
                    {c.soldBatch, *sale.id});
        if (!c.batchesLive)
            db->execute(QStringLiteral("UPDATE product_batches SET deleted_at = 1"));
        // The starting point for all three batches, taken after the sale, so a unit put into the
        // wrong one shows up as well.
        QMap<QString, double> stock;
        for (const QString& id : {first, *second.id, *third.id})
            stock.insert(id, stockOf(id));

        const SalesReturn note = ReturnFixture::returnLine(sale, 0, 1);
        const std::string name = c.soldBatch.toStdString() + (c.batchesLive ? " live" : " retired");
        // With an empty restockedInto no id matches, so all three batches must be unchanged.
        // Otherwise exactly one gains a unit.
        for (const QString& id : {first, *second.id, *third.id})
            EXPECT_DOUBLE_EQ(stockOf(id), stock.value(id) + (id == c.restockedInto ? 1 : 0)) << name;
        EXPECT_EQ(
            db->queryValue(QStringLiteral("SELECT batch_id FROM inventory_movements WHERE reference_id = ?"),
                           {note.returnNumber})
                .text(),
            c.movementBatch)
            << name;
        // The credit note's line keeps the batch as sold.
        EXPECT_EQ(db->queryValue(
                        QStringLiteral("SELECT batch_id FROM sales_return_items WHERE sales_return_id = ?"),
                        {*note.id})
                      .text(),
                  c.soldBatch)
            << name;
    }
}

TEST_F(SalesReturnRepositoryTest, CreditNotesRunOnInTheDevicesSeriesAcrossDaysAndYears) {
    const Sale sale = SaleFixture::cashSale({{tea, tea.batches.first(), 9}});
    // Returns a single unit of the same line and keeps only the number; the 9 units sold leave
    // ample room for the four calls below.
    const auto returnOne = [&] { return ReturnFixture::returnLine(sale, 0, 1).returnNumber; };

    EXPECT_EQ(returnOne(), seriesNumber("CN", 1));
    EXPECT_EQ(returnOne(), seriesNumber("CN", 2));
    // A retired note still holds its number, and one in the older dated form is left as it is.
    db->execute(QStringLiteral("UPDATE sales_returns SET deleted_at = 1 WHERE return_number = ?"),
                {seriesNumber("CN", 2)});
    // This row ends in 0003, the very serial that is due next, which shows whether the older form
    // is mistaken for a number of the current series.
    db->execute(
        QStringLiteral("INSERT INTO sales_returns (id, sale_id, return_number, return_date, total_amount, "
                       "base_amount, tax_amount) VALUES ('OLDER', ?, 'CN-20260315-0003', '2026-03-15', 0, "
                       "0, 0)"),
        {*sale.id});
    // Serial 2 is not handed out again although its note is retired, and the older number neither
    // blocks serial 3 nor moves the count on to 4.
    EXPECT_EQ(returnOne(), seriesNumber("CN", 3));

    // The serial does not restart with the day or the financial year; the document carries the new
    // financial year from 1 April.
    clock.setNow(QDateTime(QDate(2026, 4, 1), QTime(0, 0, 1)));
    // One second into 1 April 2026, the first day of the financial year 2026-27.
    const QString number = returnOne();
    EXPECT_EQ(number, seriesNumber("CN", 4));
    EXPECT_EQ(number.size(), 14);
    EXPECT_EQ(
        db->queryValue(QStringLiteral("SELECT financial_year FROM gst_documents WHERE document_number = ?"),
                       {number})
            .text(),
        QStringLiteral("2026-27"));
}

TEST_F(SalesReturnRepositoryTest, ADiscountedLineIsCreditedAtItsTaxableValueAndTaxAndNeverBeyondTheSale) {
    // 3 x 99.99 at 18 % less 10.00: taxable 289.97, CGST and SGST 26.10 each, worth 342.17, billed 342.00.
    const Product soap = CatalogueFixture::product(QStringLiteral("SOAP"), 10, 99.99, 18);
    // The discount is given for the whole bill. With a single line on it, that line bears all
    // 10.00.
    SaleFixture::Bill bill;
    bill.lines = {{soap, soap.batches.first(), 3}};
    bill.discount = 10;
    const Sale sale = SaleFixture::make(bill);
    // The figures in the cases rest on these three, so the test stops here if they differ. Credits
    // are measured against the line's worth of 342.17, not the billed 342.00: 299.97 - 10.00 =
    // 289.97, plus 52.20 tax, and -0.17 is the rounding of the bill.
    ASSERT_DOUBLE_EQ(sale.taxableAmount, 289.97);
    ASSERT_DOUBLE_EQ(sale.totalAmount, 342);
    ASSERT_DOUBLE_EQ(sale.roundOff, -0.17);

    // The lists run in parallel: entry i of taxable, tax and credits belongs to the return of
    // steps[i] units, so they must be equally long.
    struct Case {
        const char* name;
        QList<double> steps;
        QList<double> taxable;
        QList<double> tax;
        QList<double> credits;
    };
    // One unit is 289.97 / 3 = 96.66 and 17.40 tax, or 114.06. Two are 193.31 and 34.80, or
    // 228.11, and both notes meet 342.17. Three single notes would come to 342.18, so the last
    // total is 114.05 while its taxable value and tax stay 96.66 and 17.40; there the total is one
    // paisa below their sum.
    const QList<Case> cases{
        {"at once", {3}, {289.97}, {52.2}, {342.17}},
        // A unit is a third of the discounted line: 96.66 taxable and 8.70 a head.
        {"one then two", {1, 2}, {96.66, 193.31}, {17.4, 34.8}, {114.06, 228.11}},
        // Three thirds round to a paisa more than the line; the last note stops at the sale's value.
        {"one by one", {1, 1, 1}, {96.66, 96.66, 96.66}, {17.4, 17.4, 17.4}, {114.06, 114.06, 114.05}},
    };
    for (const Case& c : cases) {
        // Each case needs a sale with nothing returned yet. The sale made above keeps its 3 units,
        // leaving 7 in stock, and every case puts back the 3 it sells.
        const Sale again = SaleFixture::make(bill);
        double credited = 0;
        for (qsizetype i = 0; i < c.steps.size(); ++i) {
            const SalesReturn note = ReturnFixture::returnLine(again, 0, c.steps.at(i));
            EXPECT_DOUBLE_EQ(note.baseAmount, c.taxable.at(i)) << c.name << " step " << i;
            EXPECT_DOUBLE_EQ(note.taxAmount, c.tax.at(i)) << c.name << " step " << i;
            EXPECT_DOUBLE_EQ(note.totalAmount, c.credits.at(i)) << c.name << " step " << i;
            // The ledger must follow the note's total, including the lowered last one, and not the
            // sum of taxable value and tax.
            EXPECT_DOUBLE_EQ(
                db->queryValue(QStringLiteral("SELECT debit FROM ledger_entries WHERE reference = ?"),
                               {note.returnNumber})
                    .toDouble(),
                note.totalAmount)
                << c.name;
            credited += note.totalAmount;
        }
        // Adding decimal amounts as doubles leaves tiny remainders, so the sum is rounded to two
        // places before the comparison.
        EXPECT_DOUBLE_EQ(GstCalculationService::round2(credited), 342.17) << c.name;
    }
}

// A credit note's line says what of the sold line's discount it carries: its pro-rata share, as the
// amount and, for a fixed discount, as the value too; a percentage stays the rate. The file and the
// outbox row that the push sends hold the same.
TEST_F(SalesReturnRepositoryTest, ACreditNoteLineCarriesItsShareOfTheSoldLinesDiscount) {
    // 20 units are enough for both cases: each sells 10 and gets 2 back, so the second starts with
    // 12.
    const Product soap = CatalogueFixture::product(QStringLiteral("SOAP"), 20, 100, 18);
    struct Case {
        const char* name;
        // How the sold line records its discount (the file may hold a percentage from elsewhere).
        const char* soldType;
        double soldValue;
        const char* noteType;
        double noteValue;
        double noteAmount;
    };
    // The line is 10 x 100 less 50, and 2 of its 10 units come back. The share of the discount
    // amount is 50 x 2 / 10 = 10 in both cases. A fixed value shrinks with it from 50 to 10, while
    // 5 per cent stays 5.
    const Case cases[] = {
        {"fixed share", "FIXED_AMOUNT", 50, "FIXED_AMOUNT", 10, 10},
        {"percentage", "PERCENTAGE", 5, "PERCENTAGE", 5, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaleFixture::Bill bill;
        bill.lines = {{soap, soap.batches.first(), 10}};
        bill.discount = 50;
        const Sale sale = SaleFixture::make(bill);
        // Only the type and the value are rewritten; the discount amount remains the 50 the bill
        // gave, which matches 5 per cent of 1000 too.
        db->execute(
            QStringLiteral("UPDATE sale_items SET discount_type = ?, discount_value = ? WHERE sale_id = ?"),
            {QString::fromUtf8(c.soldType), c.soldValue, *sale.id});
        // Set after the sale and the rewrite, so the search below meets only rows queued by the
        // return.
        const qint64 mark = lastOutboxRow();

        const SalesReturn note = ReturnFixture::returnLine(sale, 0, 2);

        const RowMap line =
            db->query(QStringLiteral("SELECT discount_type, discount_value, discount_amount, taxable_value "
                                     "FROM sales_return_items WHERE sales_return_id = ?"),
                      {*note.id})
                .first();
        EXPECT_EQ(line.value("discount_type").text(), QString::fromUtf8(c.noteType));
        EXPECT_DOUBLE_EQ(line.value("discount_value").real(), c.noteValue);
        EXPECT_DOUBLE_EQ(line.value("discount_amount").real(), c.noteAmount);
        // Two tenths of the line's 950.00.
        EXPECT_DOUBLE_EQ(line.value("taxable_value").real(), 190);
        const QList<RowMap> queued = outboxSince(mark);
        const auto item = std::find_if(queued.begin(), queued.end(), [](const RowMap& r) {
            return r.value("table_name").text() == QLatin1String("sales_return_items");
        });
        // The iterator is dereferenced next, which is not allowed at the end of the list, so a
        // missing row has to stop the test.
        ASSERT_NE(item, queued.end());
        // The payload is stored as JSON text and is parsed here, so that its numbers are compared
        // as numbers rather than by their spelling.
        const QJsonObject payload = QJsonDocument::fromJson(item->value("payload").text().toUtf8()).object();
        EXPECT_EQ(payload.value("discount_type").toString(), QString::fromUtf8(c.noteType));
        EXPECT_DOUBLE_EQ(payload.value("discount_value").toDouble(), c.noteValue);
        EXPECT_DOUBLE_EQ(payload.value("discount_amount").toDouble(), c.noteAmount);
    }
}

// A sale written when the discount came off its payable total only keeps that discount outside its
// lines: its credit notes take their share of it, so they never give back the discount.
TEST_F(SalesReturnRepositoryTest, ASaleDiscountedOffItsTotalOnlyIsCreditedNetOfTheDiscount) {
    const Product soap = CatalogueFixture::product(QStringLiteral("SOAP"), 10, 100, 18);
    const Sale sale = SaleFixture::cashSale({{soap, soap.batches.first(), 2}});
    // As the till wrote it before: lines and taxes of 200.00 at 18 %, 20.00 off the total of 236.00.
    db->execute(QStringLiteral("UPDATE sales SET discount_type = 'FIXED_AMOUNT', discount_value = 20, "
                               "discount_amount = 20, total_amount = 216 WHERE id = ?"),
                {*sale.id});
    // Read again because the object from the fixture still holds the total of 236.00 and no
    // discount.
    const Sale old =
        Sale::fromMap(db->query(QStringLiteral("SELECT * FROM sales WHERE id = ?"), {*sale.id}).first());
    // One unit is worth 118.00 by its line and bears half of the 20.00, so 108.00 is credited. The
    // second call returns the other unit, and both together give the 216.00 that was paid.
    EXPECT_DOUBLE_EQ(ReturnFixture::returnLine(old, 0, 1).totalAmount, 108);
    EXPECT_DOUBLE_EQ(ReturnFixture::returnLine(old, 0, 1).totalAmount, 108);
}

TEST_F(SalesReturnRepositoryTest, TheSoldLineIsReadFromTheFileAndALineOfAnotherSaleIsRefused) {
    const QString batchId = *tea.batches.first().id;
    const Sale sale = SaleFixture::cashSale({{tea, tea.batches.first(), 3}});
    const Sale other = SaleFixture::cashSale({{tea, tea.batches.first(), 2}});
    const SaleItem sold = ReturnFixture::itemsOf(sale).first();
    const SaleItem otherLine = ReturnFixture::itemsOf(other).first();
    // Both sales are already taken off here, 10 - 3 - 2 = 5, so what changes from now on comes
    // from the returns.
    const double stockBefore = stockOf(batchId);

    // A caller that claims a million units were sold, at a higher price and into another batch.
    SaleItem forged = sold;
    // The line keeps its real id, which is how it is found; just the amounts and the batch are
    // made up. The unknown line is the opposite: true figures under an id that does not exist.
    forged.quantity = 1000000;
    forged.unitPrice = 5000;
    forged.taxableValue = 5000000;
    forged.batchId = QStringLiteral("SOME-OTHER-BATCH");
    SaleItem unknown = sold;
    unknown.id = QStringLiteral("NO-SUCH-LINE");

    struct Case {
        const char* name;
        QList<SalesReturnDraftItem> items;
        QString sentence;
    };
    // The 1000 units would fit within the claimed million, so the refusal shows that the stored 3
    // are what counts. In the last case the first part's 2 units already count as returned when
    // the second is judged, hence 1.00 left and 2.00 returned in the message, although no row was
    // written.
    const QList<Case> cases{
        {"forged sold quantity",
         {ReturnFixture::line(forged, 1000)},
         QStringLiteral("Cannot return 1000.0 units for item (ID: ") + *sold.id +
             QStringLiteral("). Only 3.00 units are available for return (Bought: 3.0, Already Returned: "
                            "0.00).")},
        {"line of another sale",
         {ReturnFixture::line(otherLine, 1)},
         QStringLiteral("Item (ID: ") + *otherLine.id + QStringLiteral(") is not a line of invoice ") +
             sale.invoiceNumber + QLatin1Char('.')},
        {"unknown line",
         {ReturnFixture::line(unknown, 1)},
         QStringLiteral("Item (ID: NO-SUCH-LINE) is not a line of invoice ") + sale.invoiceNumber +
             QLatin1Char('.')},
        // Two parts of the same line in one return are judged together.
        {"one line twice",
         {ReturnFixture::line(sold, 2), ReturnFixture::line(sold, 2)},
         QStringLiteral("Cannot return 2.0 units for item (ID: ") + *sold.id +
             QStringLiteral("). Only 1.00 units are available for return (Bought: 3.0, Already Returned: "
                            "2.00).")},
    };
    const QString before = CatalogueFixture::contents(kReturnTables);
    for (const Case& c : cases) {
        EXPECT_EQ(refusalOf(c.items, *sale.id).message(), c.sentence) << c.name;
        EXPECT_EQ(CatalogueFixture::contents(kReturnTables), before) << c.name;
    }
    EXPECT_DOUBLE_EQ(stockOf(batchId), stockBefore);

    // Within the sold quantity the forged amounts and batch are ignored: the credit is the stored
    // line's share and the units go back into the batch they were sold from.
    const SalesReturn note =
        repository.processSalesReturn({ReturnFixture::line(forged, 1)}, std::nullopt, *sale.id);
    // The stored line gives 100.00 / 3 = 33.33. The claimed figures would have given 5000000 /
    // 1000000 = 5.00 for the unit.
    EXPECT_DOUBLE_EQ(note.baseAmount, 33.33);
    EXPECT_DOUBLE_EQ(note.totalAmount, 39.33);
    EXPECT_DOUBLE_EQ(stockOf(batchId), stockBefore + 1);
    // No filter is needed: the refusals above left no rows, so this is the one return line in the
    // table.
    EXPECT_EQ(db->queryValue(QStringLiteral("SELECT batch_id FROM sales_return_items")).text(), batchId);
    EXPECT_DOUBLE_EQ(db->queryValue(QStringLiteral("SELECT unit_price FROM sales_return_items")).toDouble(),
                     100.0 / 3);
}
