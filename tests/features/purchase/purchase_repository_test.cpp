/*
 * Records supplier bills through PurchaseRepository::createPurchase on the app database and checks
 * both the stored rows and the outbox rows queued beside them. Each test seeds suppliers and
 * products first, records one or more bills, then reads the tables back as column maps. The tests
 * share a fixture whose clock stands still at a fixed moment, so dates, timestamps and generated
 * numbers can be predicted exactly. They cover tax and totals, payment splits and ledger entries,
 * supply type, batch stock, the numbering series, and the rollback of refused bills.
 */
#include "core/database/app_database.h"
#include "core/database/sql_connection.h"
#include "core/database/sql_error.h"
#include "core/providers/settings_provider.h"
#include "features/purchase/data/new_purchase.h"
#include "features/purchase/data/purchase_error.h"
#include "features/purchase/data/purchase_repository.h"
#include "stock_rows.h"
#include "support/catalogue_fixture.h"
#include "support/platform_fixture.h"
#include "support/purchase_fixture.h"
#include "support/series_number.h"
#include "support/written_rows.h"

#include <QDateTime>

#include <functional>

namespace {
// Tables that recording a bill adds to or changes, the outbox included. RefusedBillsWriteNothing
// compares their contents before and after each refused bill, so a table missing from this list
// would escape that check.
const QStringList kBillTables{"purchases",     "purchase_items", "product_batches", "inventory_movements",
                              "gst_documents", "ledger_entries", "sync_outbox"};

// Fixture shared by all the tests here. The clock and the preferences the tests use are inherited
// from PlatformFixture, and the members below are filled in by SetUp.
class PurchaseRepositoryTest : public PlatformFixture {
protected:
    // The base set-up comes first because the clock and the database are used right after it. The
    // clock is set before now is read, since the expected created_at and updated_at values are
    // compared with now. 15 March 2026 is also chosen data for the tests: it gives the date
    // 2026-03-15, the blank batch number B-20260315 and the financial year 2025-26.
    void SetUp() override {
        PlatformFixture::SetUp();
        clock.setNow(QDateTime(QDate(2026, 3, 15), QTime(10, 30)));
        now = clock.nowMs();
        db = AppDatabase::instance().database();
        written = WrittenRows(db);
    }

    // Sorting by rowid returns rows in the order they were inserted, so tests can match them to
    // bill lines and ledger entries by index. The table name and the condition are pasted into the
    // SQL as they stand and just the values are bound, so pass fixed text for the first two. The
    // condition "1" selects the whole table.
    QList<RowMap> rowsOf(const QString& table, const QString& where, const QList<SqlValue>& values) {
        return db->query(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE ") + where +
                             QStringLiteral(" ORDER BY rowid"),
                         values);
    }

    // Builds a bill in rupees, paid in cash unless told otherwise. Leaving paid unset is not the
    // same as passing 0: an unset amount on a cash bill counts as paid in full, while 0 leaves the
    // whole total due. Leaving number unset makes the repository generate one.
    NewPurchase bill(const QString& supplierId, const QList<PurchaseDraftItem>& items,
                     const QString& paymentMethod = QStringLiteral("cash"),
                     std::optional<double> paid = std::nullopt,
                     std::optional<QString> number = std::nullopt) {
        return NewPurchase{supplierId, items, paymentMethod, QStringLiteral("₹"), paid, number};
    }

    // Clock time in milliseconds as set in SetUp. It does not follow later changes of the clock,
    // so compare timestamps with it only while the clock stands where SetUp put it.
    qint64 now = 0;
    std::shared_ptr<SqlConnection> db;
    // Starts out default-built and is replaced in SetUp by one that works on db, so it is of use
    // only after that.
    WrittenRows written;
    PurchaseRepository repository;
};
} // namespace

// Follows one bill with two lines through every table it touches. The rice line tops up a batch
// that exists and the oil line creates one, so both paths of batch handling appear in a single
// outbox sequence.
TEST_F(PurchaseRepositoryTest, BillIntoAnExistingAndANewBatchWritesEveryRowWithItsOutboxRowInOrder) {
    // Shop and supplier share state 27, which makes the bill intra-state. Its tax therefore splits
    // evenly into CGST and SGST: 53.7 becomes 26.85 and 26.85, with IGST at 0.
    PurchaseFixture::registration(QStringLiteral("27"), QStringLiteral("27AABCS1234A1Z1"));
    const QString registrationId = db->queryValue(QStringLiteral("SELECT id FROM gst_registrations")).text();
    const Supplier supplier = PurchaseFixture::supplier(QStringLiteral("Gupta Traders"), QStringLiteral("27"),
                                                        QStringLiteral("27AAAPL1234C1ZE"));
    const Product rice = StockRows::product("RICE", 5, "R-1");
    const Product oil = StockRows::product("OIL", 18);
    const QString riceBatchId = *rice.batches.first().id;
    // Drops whatever the seeding above has queued, so that queued[0] below is the bill's own first
    // row and the count of nine holds.
    db->execute(QStringLiteral("DELETE FROM sync_outbox"));

    // Into batch R-1 (stock 10, selling price 100 kept because none is given); the oil line makes a
    // batch whose number is left blank and whose selling price is cost plus a quarter.
    const Purchase purchase =
        repository.createPurchase(bill(*supplier.id,
                                       {PurchaseFixture::intoBatch(rice, rice.batches.first(), 5, 42),
                                        PurchaseFixture::newBatch(oil, QStringLiteral("  "), 3, 80)},
                                       QStringLiteral("cash"), std::nullopt, QStringLiteral(" GT/0042 ")));
    const QString id = *purchase.id;
    // The number was passed with blanks around it and comes back trimmed. The purchase date was
    // not passed at all and follows the fixture's clock.
    EXPECT_EQ(purchase.invoiceNumber, QStringLiteral("GT/0042"));
    EXPECT_EQ(purchase.purchaseDate, QStringLiteral("2026-03-15"));
    // Rice is 5 x 42 = 210 with 5% tax of 10.5, and oil is 3 x 80 = 240 with 18% tax of 43.2.
    // Together that gives 450 taxable, 53.7 tax and 503.7 in total.
    EXPECT_DOUBLE_EQ(purchase.taxableAmount, 450);
    EXPECT_DOUBLE_EQ(purchase.taxAmount, 53.7);
    EXPECT_DOUBLE_EQ(purchase.totalAmount, 503.7);
    EXPECT_EQ(purchase.status, QStringLiteral("completed"));
    EXPECT_EQ(purchase.paymentMethod, QStringLiteral("cash"));

    const QList<RowMap> items =
        rowsOf(QStringLiteral("purchase_items"), QStringLiteral("purchase_id = ?"), {id});
    // Reads the whole table. Exactly two movements are expected, one for each line, so the opening
    // stock of the seeded batches must not show up here as a movement.
    const QList<RowMap> movements = rowsOf(QStringLiteral("inventory_movements"), QStringLiteral("1"), {});
    // These stop the test on a wrong count, because the code below indexes both lists directly.
    ASSERT_EQ(items.size(), 2);
    ASSERT_EQ(movements.size(), 2);
    // The ids of the new batch, the document and the ledger entry are generated while the bill is
    // recorded, so they are read back to complete the expected rows.
    const QString oilBatchId = items[1]["batch_id"].text();
    const SqlValue documentId = db->queryValue(QStringLiteral("SELECT id FROM gst_documents"));
    const SqlValue ledgerId = db->queryValue(QStringLiteral("SELECT id FROM ledger_entries"));

    // The nine rows in order: the bill header, then batch, item and movement for rice, the same
    // three for oil, then the GST document and the ledger entry. A batch is written before the
    // item and the movement that carry its id.
    const QList<RowMap> queued = CatalogueFixture::outboxRows();
    ASSERT_EQ(queued.size(), 9);
    // The header snapshots the supplier's name, GSTIN and state as they were when the bill was
    // recorded. No paid amount was given for this cash bill, so the full 503.7 counts as paid and
    // nothing is due.
    written.expectWrite(queued[0], "purchases", "INSERT",
                        RowMap{{"id", id},
                               {"supplier_id", *supplier.id},
                               {"inventory", SqlValue()},
                               {"invoice_number", "GT/0042"},
                               {"purchase_date", "2026-03-15"},
                               {"gst_registration_id", registrationId},
                               {"document_type", "TAX_INVOICE"},
                               {"supplier_gstin", "27AAAPL1234C1ZE"},
                               {"supplier_name_snapshot", "Gupta Traders"},
                               {"supplier_state_code", "27"},
                               {"supplier_state_name", "Maharashtra"},
                               {"supply_type", "INTRA_STATE"},
                               {"place_of_supply_state_code", "27"},
                               {"place_of_supply_state_name", "Maharashtra"},
                               {"reverse_charge", 0},
                               {"taxable_amount", 450.0},
                               {"cgst_amount", 26.85},
                               {"sgst_amount", 26.85},
                               {"igst_amount", 0.0},
                               {"cess_amount", 0.0},
                               {"itc_eligibility", "ELIGIBLE"},
                               {"total_amount", 503.7},
                               {"paid_amount", 503.7},
                               {"due_amount", 0.0},
                               {"payment_status", "paid"},
                               {"currency_code", "INR"},
                               {"currency_symbol", "₹"},
                               {"base_amount", 450.0},
                               {"tax_amount", 53.7},
                               {"include_tax", 0},
                               {"status", "completed"},
                               {"payment_method", "cash"},
                               {"user_id", SqlValue()},
                               {"created_at", now},
                               {"updated_at", now},
                               {"deleted_at", SqlValue()}});
    // Stock goes from 10 to 10 + 5 = 15, and the batch takes over the cost of the latest purchase,
    // 42. The selling price is checked separately below because this update is not expected to set
    // it.
    written.expectWrite(queued[1], "product_batches", "UPDATE",
                        RowMap{{"id", riceBatchId},
                               {"current_stock", 15.0},
                               {"cost_price", 42.0},
                               {"gst_rate", 5.0},
                               {"cess_rate", 0.0},
                               {"include_tax", 0},
                               {"updated_at", now}});
    EXPECT_DOUBLE_EQ(written.stored("product_batches", riceBatchId)["selling_price"].toDouble(), 100);
    // 5 x 42 = 210 is taxed at 5%, half as CGST and half as SGST: 2.5% of 210 is 5.25 each, 10.5
    // together, which makes 220.5. The line is eligible, so the input tax credit columns repeat
    // the tax amounts in full.
    written.expectWrite(queued[2], "purchase_items", "INSERT",
                        RowMap{{"id", items[0]["id"]},
                               {"purchase_id", id},
                               {"product_id", *rice.id},
                               {"batch_id", riceBatchId},
                               {"quantity", 5.0},
                               {"unit_price", 42.0},
                               {"subtotal", 210.0},
                               {"hsn_code", "HSN-RICE"},
                               {"tax_category", "TAXABLE"},
                               {"discount_type", "NONE"},
                               {"discount_value", 0.0},
                               {"discount_amount", 0.0},
                               {"taxable_value", 210.0},
                               {"gst_rate", 5.0},
                               {"cgst_rate", 2.5},
                               {"cgst_amount", 5.25},
                               {"sgst_rate", 2.5},
                               {"sgst_amount", 5.25},
                               {"igst_rate", 0.0},
                               {"igst_amount", 0.0},
                               {"cess_rate", 0.0},
                               {"cess_amount", 0.0},
                               {"tax_amount", 10.5},
                               {"total_amount", 220.5},
                               {"itc_eligibility", "ELIGIBLE"},
                               {"itc_cgst_amount", 5.25},
                               {"itc_sgst_amount", 5.25},
                               {"itc_igst_amount", 0.0},
                               {"itc_cess_amount", 0.0},
                               {"created_at", now},
                               {"updated_at", now},
                               {"deleted_at", SqlValue()},
                               {"line_number", 1}});
    // The movement's reference_id holds the bill number, not the id of the purchase row; the
    // ledger entry further down holds the purchase id in its column of the same name. Keep the two
    // apart when joining either table to purchases.
    written.expectWrite(queued[3], "inventory_movements", "INSERT",
                        RowMap{{"id", movements[0]["id"]},
                               {"product_id", *rice.id},
                               {"batch_id", riceBatchId},
                               {"type", "purchase"},
                               {"reference_id", "GT/0042"},
                               {"reference_type", "purchase_invoice"},
                               {"adjustment_type", "purchase_receipt"},
                               {"adjustment_direction", "in"},
                               {"approval_status", "approved"},
                               {"approved_by", SqlValue()},
                               {"approved_at", now},
                               {"quantity", 5.0},
                               {"remarks", "Purchase Invoice GT/0042 (Batch: R-1)"},
                               {"date", "2026-03-15"},
                               {"user_id", SqlValue()},
                               {"created_at", now},
                               {"updated_at", now},
                               {"deleted_at", SqlValue()}});
    // A new batch has opening stock 0 and current stock 3, because the three units arrive through
    // the movement. If they were counted as opening stock too, opening stock plus movements would
    // come to 6. The blank number becomes B- plus the date, and 80 plus a quarter gives the
    // selling price of 100.
    written.expectWrite(queued[4], "product_batches", "INSERT",
                        RowMap{{"id", oilBatchId},
                               {"product_id", *oil.id},
                               {"batch_number", "B-20260315"},
                               {"opening_stock", 0.0},
                               {"current_stock", 3.0},
                               {"reorder_level", 0.0},
                               {"cost_price", 80.0},
                               {"selling_price", 100.0},
                               {"include_tax", 0},
                               {"gst_rate", 18.0},
                               {"cess_rate", 0.0},
                               {"is_primary", 1},
                               {"created_at", now},
                               {"updated_at", now},
                               {"deleted_at", SqlValue()}});
    // These columns are absent from the expected insert above, and the stored row must hold null
    // in them, not an empty text or a zero.
    const RowMap oilBatch = written.stored("product_batches", oilBatchId);
    for (const char* column :
         {"godown_id", "godown_name", "manufacture_date", "expiry_date", "mrp", "donor_id"})
        EXPECT_TRUE(oilBatch.value(QString::fromLatin1(column)).isNull()) << column;
    // The full shape of an item was checked on the rice line, so the oil line checks its place in
    // the queue and its amounts: 9% of 240 is 21.6 for CGST, and 240 + 43.2 makes 283.2.
    EXPECT_EQ(queued[5]["table_name"].text(), QStringLiteral("purchase_items"));
    EXPECT_EQ(items[1]["cgst_amount"].toDouble(), 21.6);
    EXPECT_EQ(items[1]["total_amount"].toDouble(), 283.2);
    EXPECT_EQ(items[1]["line_number"].integer(), 2);
    EXPECT_EQ(queued[6]["table_name"].text(), QStringLiteral("inventory_movements"));
    // The remarks carry the batch number as typed, blanks included.
    EXPECT_EQ(movements[1]["remarks"].text(), QStringLiteral("Purchase Invoice GT/0042 (Batch:   )"));
    EXPECT_EQ(movements[1]["batch_id"].text(), oilBatchId);
    // The document row points back to the purchase through source_table and source_id. The Indian
    // financial year runs from April to March, so a bill of 15 March 2026 still belongs to
    // 2025-26. The series is plain PUR here because the number was typed, not generated.
    written.expectWrite(queued[7], "gst_documents", "INSERT",
                        RowMap{{"id", documentId},
                               {"gst_registration_id", registrationId},
                               {"document_type", "TAX_INVOICE"},
                               {"document_number", "GT/0042"},
                               {"document_date", "2026-03-15"},
                               {"financial_year", "2025-26"},
                               {"series", "PUR"},
                               {"status", "ACTIVE"},
                               {"source_table", "purchases"},
                               {"source_id", id},
                               {"created_at", now},
                               {"updated_at", now}});
    // A fully paid bill makes a single ledger entry, a credit to the cash account. With nothing
    // due there is no Accounts Payable entry, which is why the queue ends here.
    written.expectWrite(queued[8], "ledger_entries", "INSERT",
                        RowMap{{"id", ledgerId},
                               {"inventory", SqlValue()},
                               {"date", "2026-03-15"},
                               {"reference", "GT/0042"},
                               {"account", "Cash Account"},
                               {"description", "Purchase Invoice GT/0042 (Paid portion)"},
                               {"debit", 0.0},
                               {"credit", 503.7},
                               {"balance", 503.7},
                               {"currency_code", "INR"},
                               {"currency_symbol", "₹"},
                               {"reference_type", "purchase"},
                               {"reference_id", id},
                               {"created_at", now},
                               {"updated_at", now},
                               {"deleted_at", SqlValue()}});
}

// Paid and due always add up to the total: a due passed by the form cannot lose payables.
TEST_F(PurchaseRepositoryTest, PaidDueAndStatusFollowThePaymentAndAlwaysReconcile) {
    // No registration is set up and the supplier has no state. The taxed product gives a total of
    // 100 + 18 = 118 for one unit at 100, the figure that most of the cases split into paid and
    // due.
    const Supplier supplier = PurchaseFixture::supplier(QStringLiteral("Gupta Traders"));
    const Product taxed = StockRows::product("T18", 18); // one at 100 costs 118
    const Product untaxed = StockRows::product("T0", 0); // one at 100 costs 100

    // An entry expected for the bill. Debit is not listed because the loop expects it to be 0 on
    // each entry.
    struct Ledger {
        QString account;
        double credit;
    };
    struct Case {
        const char* label;
        QString method;
        // No value means that the form gave no amount, which is a different case from 0.
        std::optional<double> paidGiven;
        const Product* product; // none: a bill without lines
        double paid;
        double due;
        QString status;
        QList<Ledger> ledger;
    };
    // Payment is held between 0 and the total: 500 against 118 is stored as 118. A missing or
    // negative amount on a cash bill means paid in full, whereas 0 means nothing paid. 117.9999 is
    // less than a paisa short, so it is stored as 118 with no due left over. A bill without lines
    // has a total of 0 and counts as paid, with no ledger entries. When a bill is part paid, the
    // entry for the payment comes before the payable.
    const QList<Case> cases{
        {"credit ignores the paid amount",
         "credit",
         50,
         &taxed,
         0,
         118,
         "unpaid",
         {{"Accounts Payable", 118}}},
        {"cash above the total", "cash", 500, &taxed, 118, 0, "paid", {{"Cash Account", 118}}},
        {"cash without an amount", "cash", std::nullopt, &taxed, 118, 0, "paid", {{"Cash Account", 118}}},
        {"negative counts as missing", "cash", -5, &taxed, 118, 0, "paid", {{"Cash Account", 118}}},
        {"cash in part",
         "cash",
         100,
         &taxed,
         100,
         18,
         "partial",
         {{"Cash Account", 100}, {"Accounts Payable", 18}}},
        {"bank in part",
         "bank",
         40,
         &untaxed,
         40,
         60,
         "partial",
         {{"Bank Account", 40}, {"Accounts Payable", 60}}},
        {"bank in full", "bank", 118, &taxed, 118, 0, "paid", {{"Bank Account", 118}}},
        {"nothing paid", "cash", 0, &taxed, 0, 118, "unpaid", {{"Accounts Payable", 118}}},
        {"a fraction of a paisa short", "cash", 117.9999, &taxed, 118, 0, "paid", {{"Cash Account", 118}}},
        {"empty bill", "cash", std::nullopt, nullptr, 0, 0, "paid", {}},
    };
    for (const Case& c : cases) {
        QList<PurchaseDraftItem> lines;
        if (c.product)
            lines.append(PurchaseFixture::intoBatch(*c.product, c.product->batches.first(), 1, 100));
        // The cases reuse one supplier and the same batches, so stock keeps growing from case to
        // case. The checks stay independent because the rows are looked up by the id of the bill
        // just recorded.
        const QString id = *repository.createPurchase(bill(*supplier.id, lines, c.method, c.paidGiven)).id;
        const RowMap header = written.stored("purchases", id);
        EXPECT_DOUBLE_EQ(header["paid_amount"].toDouble(), c.paid) << c.label;
        EXPECT_DOUBLE_EQ(header["due_amount"].toDouble(), c.due) << c.label;
        EXPECT_DOUBLE_EQ(header["paid_amount"].toDouble() + header["due_amount"].toDouble(),
                         header["total_amount"].toDouble())
            << c.label;
        EXPECT_EQ(header["payment_status"].text(), c.status) << c.label;
        const QList<RowMap> ledger = rowsOf("ledger_entries", "reference_id = ?", {id});
        // Stops before the loop indexes both lists, and also proves that a paid bill has no
        // payable entry and an unpaid one has no cash or bank entry.
        ASSERT_EQ(ledger.size(), c.ledger.size()) << c.label;
        for (qsizetype i = 0; i < ledger.size(); ++i) {
            EXPECT_EQ(ledger[i]["account"].text(), c.ledger[i].account) << c.label;
            EXPECT_DOUBLE_EQ(ledger[i]["credit"].toDouble(), c.ledger[i].credit) << c.label;
            EXPECT_DOUBLE_EQ(ledger[i]["debit"].toDouble(), 0) << c.label;
        }
        // The GST document does not depend on the payment or on the lines; even the empty bill
        // gets one.
        EXPECT_EQ(rowsOf("gst_documents", "source_id = ?", {id}).size(), 1) << c.label;
    }
}

// Records a credit bill with an amount of 50 entered as paid, which must be ignored in the header
// and in the ledger alike. The currency is changed as well, to show where its code and its symbol
// come from.
TEST_F(PurchaseRepositoryTest, CreditBillIsWhollyDueToTheSupplier) {
    const Supplier supplier = PurchaseFixture::supplier(QStringLiteral("Gupta Traders"));
    const Product oil = StockRows::product("OIL", 18);
    db->execute(QStringLiteral("DELETE FROM sync_outbox"));
    // The code comes from the saved currency setting, the symbol from the caller.
    preferences.setValue(SettingsProvider::currencyKey, QStringLiteral("USD ($)"));
    PurchaseFixture::Bill credit;
    credit.supplierId = *supplier.id;
    // 10 x 80 = 800 plus 18% tax of 144 gives the 944 expected below as due, as credit and as
    // balance.
    credit.lines = {PurchaseFixture::intoBatch(oil, oil.batches.first(), 10, 80)};
    credit.paymentMethod = QStringLiteral("credit");
    credit.paidAmount = 50;
    credit.invoiceNumber = QStringLiteral("GT-9");
    credit.currencySymbol = QStringLiteral("$");
    const Purchase purchase = PurchaseFixture::make(credit);
    const RowMap header = written.stored("purchases", *purchase.id);
    EXPECT_EQ(header["currency_code"].text(), QStringLiteral("USD"));
    EXPECT_EQ(header["currency_symbol"].text(), QStringLiteral("$"));
    EXPECT_EQ(header["payment_method"].text(), QStringLiteral("credit"));
    EXPECT_EQ(header["payment_status"].text(), QStringLiteral("unpaid"));
    EXPECT_DOUBLE_EQ(header["paid_amount"].toDouble(), 0);
    EXPECT_DOUBLE_EQ(header["due_amount"].toDouble(), 944);
    const QList<RowMap> ledger = rowsOf("ledger_entries", "1", {});
    ASSERT_EQ(ledger.size(), 1);
    EXPECT_EQ(ledger[0]["account"].text(), QStringLiteral("Accounts Payable"));
    EXPECT_EQ(ledger[0]["description"].text(), QStringLiteral("Purchase Invoice GT-9 (Vendor due / credit)"));
    EXPECT_DOUBLE_EQ(ledger[0]["credit"].toDouble(), 944);
    EXPECT_DOUBLE_EQ(ledger[0]["balance"].toDouble(), 944);
    EXPECT_EQ(ledger[0]["currency_code"].text(), QStringLiteral("USD"));
    EXPECT_EQ(ledger[0]["currency_symbol"].text(), QStringLiteral("$"));
    // Stock arrives whatever the payment: header, batch, line, movement, document, ledger.
    QStringList tables;
    for (const RowMap& row : CatalogueFixture::outboxRows())
        tables.append(row["table_name"].text());
    EXPECT_EQ(tables, (QStringList{"purchases", "product_batches", "purchase_items", "inventory_movements",
                                   "gst_documents", "ledger_entries"}));
    // The batch held 10 and receives 10 more, although nothing has been paid yet.
    EXPECT_DOUBLE_EQ(written.stored("product_batches", *oil.batches.first().id)["current_stock"].toDouble(),
                     20);
}

// A supplier in state 29 selling to a shop in state 27 makes the bill inter-state, so the tax is
// charged as IGST with no CGST or SGST. The lines differ only in credit eligibility, apart from an
// exempt one at the end.
TEST_F(PurchaseRepositoryTest, InterStateLinesCarryInputTaxCreditOnlyWhenEligible) {
    PurchaseFixture::registration(QStringLiteral("27"));
    const Supplier karnataka =
        PurchaseFixture::supplier(QStringLiteral("Bengaluru Mills"), QStringLiteral("29"));
    const Product tobacco = StockRows::product("TOB", 28, {}, 12);
    const Product exempt = StockRows::product("MILK", 18, {}, 0, TaxCategory::exempt);

    struct Case {
        ItcEligibility eligibility;
        double itcIgst;
        double itcCess;
    };
    // Each line is 2 x 50 = 100, with 28 IGST and 12 cess. The tax is charged whatever the
    // eligibility, but a credit is recorded only for the eligible line; pending and partial lines
    // get 0, just like the ineligible one.
    const QList<Case> cases{{ItcEligibility::eligible, 28, 12},
                            {ItcEligibility::ineligible, 0, 0},
                            {ItcEligibility::pending, 0, 0},
                            {ItcEligibility::partial, 0, 0}};
    QList<PurchaseDraftItem> lines;
    for (const Case& c : cases) {
        PurchaseDraftItem line = PurchaseFixture::intoBatch(tobacco, tobacco.batches.first(), 2, 50);
        line.itcEligibility = c.eligibility;
        lines.append(line);
    }
    // Not taxable: no tax on the line, yet the new batch keeps the rate typed for it.
    PurchaseDraftItem milk = PurchaseFixture::newBatch(exempt, QStringLiteral("M-1"), 4, 25);
    milk.itcEligibility = ItcEligibility::ineligible;
    lines.append(milk);

    const QString id = *repository.createPurchase(bill(*karnataka.id, lines)).id;
    const RowMap header = written.stored("purchases", id);
    EXPECT_EQ(header["supply_type"].text(), QStringLiteral("INTER_STATE"));
    EXPECT_EQ(header["supplier_state_code"].text(), QStringLiteral("29"));
    // One eligible line is enough to make the whole header eligible, even with four others that
    // are not.
    EXPECT_EQ(header["itc_eligibility"].text(), QStringLiteral("ELIGIBLE"));
    // Four taxed lines give 4 x 28 = 112 IGST and 4 x 12 = 48 cess. The total is four lines of 140
    // plus 100 for milk, which is 660.
    EXPECT_DOUBLE_EQ(header["igst_amount"].toDouble(), 112);
    EXPECT_DOUBLE_EQ(header["cess_amount"].toDouble(), 48);
    EXPECT_DOUBLE_EQ(header["cgst_amount"].toDouble(), 0);
    EXPECT_DOUBLE_EQ(header["total_amount"].toDouble(), 4 * 140 + 100);

    const QList<RowMap> items = rowsOf("purchase_items", "purchase_id = ?", {id});
    ASSERT_EQ(items.size(), 5);
    // Items come back in line order, so item i belongs to case i, and the milk line follows at
    // index 4.
    for (qsizetype i = 0; i < cases.size(); ++i) {
        const QString label = cases[i].eligibility.value();
        EXPECT_EQ(items[i]["itc_eligibility"].text(), label);
        EXPECT_DOUBLE_EQ(items[i]["igst_rate"].toDouble(), 28) << label.toStdString();
        EXPECT_DOUBLE_EQ(items[i]["igst_amount"].toDouble(), 28) << label.toStdString();
        EXPECT_DOUBLE_EQ(items[i]["itc_igst_amount"].toDouble(), cases[i].itcIgst) << label.toStdString();
        EXPECT_DOUBLE_EQ(items[i]["itc_cess_amount"].toDouble(), cases[i].itcCess) << label.toStdString();
        EXPECT_DOUBLE_EQ(items[i]["itc_cgst_amount"].toDouble(), 0) << label.toStdString();
    }
    const RowMap milkLine = items[4];
    EXPECT_EQ(milkLine["tax_category"].text(), QStringLiteral("EXEMPT"));
    for (const char* column : {"gst_rate", "igst_rate", "igst_amount", "tax_amount", "itc_igst_amount"})
        EXPECT_DOUBLE_EQ(milkLine.value(QString::fromLatin1(column)).toDouble(), 0) << column;
    EXPECT_DOUBLE_EQ(milkLine["total_amount"].toDouble(), 100);
    EXPECT_DOUBLE_EQ(written.stored("product_batches", milkLine["batch_id"].text())["gst_rate"].toDouble(),
                     18);

    // A bill without an eligible line is ineligible as a whole.
    const QString second = *repository.createPurchase(bill(*karnataka.id, {milk})).id;
    EXPECT_EQ(written.stored("purchases", second)["itc_eligibility"].text(), QStringLiteral("INELIGIBLE"));
}

// Compares the shop's state with the supplier's to get the supply type, and checks the fallbacks
// used when one of them is missing or unknown.
TEST_F(PurchaseRepositoryTest, SupplyTypeAndPlaceOfSupplyFromTheShopsRegistration) {
    struct Case {
        const char* label;
        std::optional<QString> shopState; // none: no active registration
        std::optional<QString> supplierState;
        QString supplyType;
        // Expected supplier_state_code on the bill, which can differ from the supplier's own
        // record when that has no state.
        QString supplierSnapshotState;
        QString placeCode;
        QString placeName;
    };
    // Without a registration the shop counts as being in state 10, Bihar. State codes are compared
    // after padding, so 7 and 07 are the same state, yet the place of supply keeps the code as it
    // was entered, 7. A code with no known name, such as 99, is kept as it is while the name falls
    // back to Bihar, and it still differs from 10, so that bill is inter-state.
    const QList<Case> cases{
        {"no registration, no supplier state", std::nullopt, std::nullopt, "INTRA_STATE", "10", "10",
         "Bihar"},
        {"no registration, supplier elsewhere", std::nullopt, "27", "INTER_STATE", "27", "10", "Bihar"},
        {"same state once padded", "7", "07", "INTRA_STATE", "07", "7", "Delhi"},
        {"supplier without state takes the shop's", "29", std::nullopt, "INTRA_STATE", "29", "29",
         "Karnataka"},
        {"unknown shop state", "99", "10", "INTER_STATE", "10", "99", "Bihar"},
    };
    const Product rice = StockRows::product("RICE", 5);
    for (const Case& c : cases) {
        // Switches off the registration left by the previous case. Otherwise the cases without a
        // shop state would pick up the last one's.
        db->execute(QStringLiteral("UPDATE gst_registrations SET is_active = 0"));
        if (c.shopState)
            PurchaseFixture::registration(*c.shopState);
        const Supplier supplier = PurchaseFixture::supplier(QString::fromLatin1(c.label), c.supplierState);
        const QString id =
            *repository.createPurchase(bill(*supplier.id, {PurchaseFixture::newBatch(rice, "X", 1, 100)})).id;
        const RowMap header = written.stored("purchases", id);
        EXPECT_EQ(header["supply_type"].text(), c.supplyType) << c.label;
        EXPECT_EQ(header["supplier_state_code"].text(), c.supplierSnapshotState) << c.label;
        EXPECT_EQ(header["place_of_supply_state_code"].text(), c.placeCode) << c.label;
        EXPECT_EQ(header["place_of_supply_state_name"].text(), c.placeName) << c.label;
        // The bill links to a registration exactly when one is active, and the GST document must
        // carry the same link, null included.
        EXPECT_EQ(header["gst_registration_id"].isNull(), !c.shopState.has_value()) << c.label;
        const RowMap document = rowsOf("gst_documents", "source_id = ?", {id}).value(0);
        EXPECT_EQ(document["gst_registration_id"], header["gst_registration_id"]) << c.label;
    }
}

// Every line's stock lands in a batch and keeps each batch's stock equal to its opening stock plus its
// movements, which the stock rebuild after a pull relies on.
TEST_F(PurchaseRepositoryTest, LinesOnOneBatchAddUpAndNewBatchesAreEachPrimary) {
    const Supplier supplier = PurchaseFixture::supplier(QStringLiteral("Gupta Traders"));
    const Product rice = StockRows::product("RICE", 5);
    PurchaseDraftItem first = PurchaseFixture::intoBatch(rice, rice.batches.first(), 2, 40);
    PurchaseDraftItem second = PurchaseFixture::intoBatch(rice, rice.batches.first(), 3, 41);
    // Only the second line gives a selling price. Both lines go into one batch, so the later line
    // decides the cost, 41, and the price, 55.
    second.sellingPrice = 55;
    // Neither a new batch nor a usable one: a batch id "0" or no batch at all makes a new batch.
    ProductBatch placeholder = rice.batches.first();
    placeholder.id = QStringLiteral("0");
    PurchaseDraftItem zeroId = PurchaseFixture::intoBatch(rice, placeholder, 1, 40);
    zeroId.batchNumber = QStringLiteral("Z-1");
    PurchaseDraftItem noBatch = PurchaseFixture::newBatch(rice, "Z-2", 1, 40);
    // Turns the flag off without choosing a batch, so the missing batch alone must lead to a new
    // one.
    noBatch.isNewBatch = false;
    PurchaseFixture::cashBill(*supplier.id, {first, second, PurchaseFixture::newBatch(rice, "N-1", 4, 40),
                                             PurchaseFixture::newBatch(rice, "N-2", 6, 80), zeroId, noBatch});

    const Product after = StockRows::reload(*rice.id);
    // The seeded batch plus four new ones, listed in the order of the lines that made them: N-1,
    // N-2, Z-1 and Z-2.
    ASSERT_EQ(after.batches.size(), 5);
    EXPECT_EQ(after.batches[3].batchNumber, QStringLiteral("Z-1"));
    EXPECT_EQ(after.batches[4].batchNumber, QStringLiteral("Z-2"));
    // Two lines on the same batch add up: 10 + 2 + 3 = 15. The second line must build on the stock
    // left by the first; working from the 10 loaded with the product would give 13.
    EXPECT_DOUBLE_EQ(after.batches[0].currentStock, 15);
    EXPECT_DOUBLE_EQ(after.batches[0].costPrice, 41);
    EXPECT_DOUBLE_EQ(after.batches[0].sellingPrice, 55);
    EXPECT_EQ(after.batches[1].batchNumber, QStringLiteral("N-1"));
    EXPECT_EQ(after.batches[2].batchNumber, QStringLiteral("N-2"));
    // A new batch is marked primary even though the product has others, so isPrimary does not
    // single out one batch per product.
    EXPECT_EQ(after.batches[1].isPrimary, 1);
    EXPECT_EQ(after.batches[2].isPrimary, 1);
    // Cost plus a quarter where no price was given: 40 gives 50 and 80 gives 100.
    EXPECT_DOUBLE_EQ(after.batches[1].sellingPrice, 50);
    EXPECT_DOUBLE_EQ(after.batches[2].sellingPrice, 100);
    // Works out the stock again for each batch in the database. The first one has 10 as opening
    // stock and movements of 2 and 3, which is 15; N-1 has 0 and a movement of 4. COALESCE turns
    // the null sum of a batch without movements into 0.
    for (const RowMap& batch : db->query(QStringLiteral(
             "SELECT b.id, b.current_stock, b.opening_stock + COALESCE((SELECT SUM(m.quantity) FROM "
             "inventory_movements m WHERE m.batch_id = b.id), 0) AS rebuilt FROM product_batches b")))
        EXPECT_DOUBLE_EQ(batch["current_stock"].toDouble(), batch["rebuilt"].toDouble());
}

// A bill without a number gets the next one in the series. The next number follows the highest one
// of the same form, whether that was generated or typed.
TEST_F(PurchaseRepositoryTest, FallbackNumberRunsOnInTheDevicesSeriesPastTypedNumbersOfItsForm) {
    const Supplier supplier = PurchaseFixture::supplier(QStringLiteral("Gupta Traders"));
    const Product rice = StockRows::product("RICE", 5);
    // Returns a fresh draft at each call, so every bill here adds its own new batch to the same
    // product.
    const auto line = [&] { return PurchaseFixture::newBatch(rice, "X", 1, 10); };
    PurchaseFixture::cashBill(*supplier.id, {line()}, QStringLiteral("PUR-20260315-0001")); // older form
    // A number made of blanks counts as no number. The bill before it ends in 0001 but has the
    // older form, so it does not move the series on and this one is still number 1.
    const Purchase first = PurchaseFixture::cashBill(*supplier.id, {line()}, QStringLiteral("   "));
    EXPECT_EQ(first.invoiceNumber, seriesNumber("PUR", 1));
    EXPECT_EQ(first.invoiceNumber.size(), 15);
    // The document stores the series of a generated number, unlike a typed number such as GT/0042,
    // which is filed under plain PUR.
    EXPECT_EQ(db->queryValue(QStringLiteral("SELECT series FROM gst_documents WHERE document_number = ?"),
                             {first.invoiceNumber})
                  .text(),
              seriesOf("PUR"));

    // A typed number of the same form, even on a retired bill, is never handed out again.
    const QString typed = *PurchaseFixture::cashBill(*supplier.id, {line()}, seriesNumber("PUR", 5)).id;
    db->execute(QStringLiteral("UPDATE purchases SET deleted_at = 1 WHERE id = ?"), {typed});
    // April begins a new Indian financial year, but the series does not restart at 1: the next
    // bills are 6 and 7.
    clock.setNow(QDateTime(QDate(2026, 4, 2), QTime(9, 0)));
    EXPECT_EQ(PurchaseFixture::cashBill(*supplier.id, {line()}).invoiceNumber, seriesNumber("PUR", 6));
    EXPECT_EQ(PurchaseFixture::cashBill(*supplier.id, {line()}).invoiceNumber, seriesNumber("PUR", 7));
}

// A refused bill leaves the file exactly as it was, even when its first line was fine.
TEST_F(PurchaseRepositoryTest, RefusedBillsWriteNothing) {
    const Supplier supplier = PurchaseFixture::supplier(QStringLiteral("Gupta Traders"));
    const Product rice = StockRows::product("RICE", 5, "R-1");
    const Product oil = StockRows::product("OIL", 18);
    // Records GT-1 so that one of the cases can try to use the number again.
    PurchaseFixture::cashBill(*supplier.id, {PurchaseFixture::newBatch(rice, "R-2", 1, 40)},
                              QStringLiteral("GT-1"));
    // Inserts a document of a sale directly. Its number is in no purchase row, so the case that
    // uses it can be refused only by looking at gst_documents.
    db->execute(QStringLiteral(
        "INSERT INTO gst_documents (id, document_type, document_number, document_date, financial_year, "
        "source_table, source_id) VALUES ('D1', 'TAX_INVOICE', 'INV-20260315-0001', '2026-03-15', '2025-26', "
        "'sales', 'S1')"));
    const PurchaseDraftItem good = PurchaseFixture::intoBatch(rice, rice.batches.first(), 5, 40);
    // Copies of real records with an id that is not in the database. They keep readable names,
    // because the messages quote the batch number and the product name.
    ProductBatch gone = rice.batches.first();
    gone.id = QStringLiteral("GONE");
    gone.batchNumber = QStringLiteral("R-9");
    Product unknownProduct = oil;
    unknownProduct.id = QStringLiteral("NO-SUCH-PRODUCT");

    struct Case {
        const char* label;
        // Changes one thing in an otherwise valid bill, so a refusal can be traced to that change.
        std::function<void(NewPurchase&)> spoil;
        QString message;
    };
    // The line cases append their bad line after the good one, so a refusal has to cover the good
    // line as well. Zero and negative quantities give the same message. The number " GT-1" has a
    // leading blank and is still recognised as GT-1, because it is trimmed before the comparison.
    const QList<Case> cases{
        {"blank supplier", [](NewPurchase& b) { b.supplierId = QStringLiteral("  "); },
         "Supplier is strictly required for purchase bills."},
        {"unknown supplier", [](NewPurchase& b) { b.supplierId = QStringLiteral("NO-SUCH-SUPPLIER"); },
         "The supplier of this bill was not found."},
        {"chosen batch is gone",
         [&](NewPurchase& b) { b.items.append(PurchaseFixture::intoBatch(rice, gone, 1, 40)); },
         "The batch \"R-9\" of \"Product RICE\" no longer exists. Choose another batch or a new one."},
        {"batch of another product",
         [&](NewPurchase& b) {
             PurchaseDraftItem wrong = PurchaseFixture::intoBatch(oil, rice.batches.first(), 1, 40);
             wrong.batchNumber = QStringLiteral("R-1");
             b.items.append(wrong);
         },
         "The batch \"R-1\" is not a batch of \"Product OIL\". Choose one of its batches or a new one."},
        {"unknown product",
         [&](NewPurchase& b) { b.items.append(PurchaseFixture::newBatch(unknownProduct, "N", 1, 9)); },
         "The product \"Product OIL\" was not found."},
        {"no quantity", [&](NewPurchase& b) { b.items.append(PurchaseFixture::newBatch(oil, "N", 0, 9)); },
         "The quantity of \"Product OIL\" must be above 0."},
        {"negative quantity",
         [&](NewPurchase& b) { b.items.append(PurchaseFixture::intoBatch(oil, oil.batches.first(), -2, 9)); },
         "The quantity of \"Product OIL\" must be above 0."},
        {"negative cost", [&](NewPurchase& b) { b.items.append(PurchaseFixture::newBatch(oil, "N", 1, -9)); },
         "The unit cost of \"Product OIL\" cannot be negative."},
        {"bill number already recorded", [](NewPurchase& b) { b.invoiceNumber = QStringLiteral(" GT-1"); },
         "A bill numbered \"GT-1\" is already recorded."},
        {"number of a sale invoice",
         [](NewPurchase& b) { b.invoiceNumber = QStringLiteral("INV-20260315-0001"); },
         "The number \"INV-20260315-0001\" is already used by another GST document."},
    };
    // The snapshot is taken anew for each case. GT-2 can be reused throughout because no refused
    // bill leaves it behind.
    for (const Case& c : cases) {
        const QString before = CatalogueFixture::contents(kBillTables);
        NewPurchase input = bill(*supplier.id, {good}, QStringLiteral("bank"), 10, QStringLiteral("GT-2"));
        c.spoil(input);
        try {
            repository.createPurchase(input);
            ADD_FAILURE() << c.label << ": recorded";
        } catch (const PurchaseError& e) {
            // The exact text is compared, so any change to the wording in the repository has to be
            // made here too.
            EXPECT_EQ(e.message(), c.message) << c.label;
        }
        EXPECT_EQ(CatalogueFixture::contents(kBillTables), before) << c.label;
    }

    // A failure of the database after most rows were written takes them all back too.
    const QString before = CatalogueFixture::contents(kBillTables);
    // The good line costs 5 x 40 = 200 plus 5% tax, 210 in all. With 10 paid by bank, the bank
    // entry goes in first and the trigger then stops the payable of 200. RAISE(ABORT) undoes only
    // the statement that failed, so the earlier rows disappear only if the repository rolls back
    // its whole transaction. The trigger stays in place afterwards, so add further bills above it.
    db->execute(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE INSERT ON ledger_entries "
        "WHEN NEW.account = 'Accounts Payable' BEGIN SELECT RAISE(ABORT, 'ledger unavailable'); END"));
    // A failure in the database comes out as SqlError, not as the PurchaseError used for bills
    // refused by the rules above.
    EXPECT_THROW(repository.createPurchase(bill(*supplier.id, {good}, QStringLiteral("bank"), 10)), SqlError);
    EXPECT_EQ(CatalogueFixture::contents(kBillTables), before);
}
