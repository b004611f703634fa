/*
 * Submits bills to a PosRepository against a test database and reads back the rows it wrote,
 * comparing them field by field with amounts worked out by hand. A fixture freezes the clock and
 * stocks three products chosen for their different tax treatment, and the tests send carts through
 * one short helper. A sale is followed from header to lines, stock movements, batch stock, tax
 * document, ledger and the sync outbox. Refused and failing sales are checked by counting what is
 * left in those tables. Registrations and customers must be added before the sale, because the
 * states they carry decide how the tax is split.
 */
#include "features/pos/data/pos_repository.h"

#include "core/database/sql_connection.h"
#include "core/database/sql_error.h"
#include "core/database/store_refusal.h"
#include "core/services/gst_calculation_service.h"
#include "pos_test_data.h"
#include "support/platform_fixture.h"
#include "support/sale_fixture.h"
#include "support/series_number.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <stdexcept>

namespace {
using Recipe = PosTestData::ProductRecipe;

// The frozen time of the sales, unless a test moves the clock. Both the expected date text
// 2025-05-10 and the expected millisecond stamps come from this moment.
const QDateTime kSaleTime(QDate(2025, 5, 10), QTime(10, 15));

// The columns read back for a sale header. The expected header is written out in the same order,
// and its JSON text is later compared with the outbox payload, so a column added here needs an
// entry at the same place in the expected row.
const QStringList kSaleColumns{"id",
                               "customer_id",
                               "inventory",
                               "invoice_number",
                               "sale_date",
                               "gst_registration_id",
                               "document_type",
                               "supply_type",
                               "place_of_supply_state_code",
                               "place_of_supply_state_name",
                               "customer_gstin",
                               "customer_name_snapshot",
                               "customer_state_code",
                               "customer_state_name",
                               "reverse_charge",
                               "taxable_amount",
                               "cgst_amount",
                               "sgst_amount",
                               "igst_amount",
                               "cess_amount",
                               "round_off",
                               "discount_type",
                               "discount_value",
                               "discount_amount",
                               "total_amount",
                               "total_cost",
                               "currency_code",
                               "currency_symbol",
                               "base_amount",
                               "tax_amount",
                               "include_tax",
                               "payment_method",
                               "paid_amount",
                               "due_amount",
                               "payment_status",
                               "status",
                               "user_id",
                               "created_at",
                               "updated_at",
                               "deleted_at"};
// The order matters beyond reading: the rows fetched with this list are turned into JSON and
// compared with the queued payload as text, so the keys must stand in the order in which the
// repository writes them, with line_number last.
const QStringList kItemColumns{"id",
                               "inventory",
                               "sale_id",
                               "product_id",
                               "batch_id",
                               "quantity",
                               "unit_price",
                               "subtotal",
                               "hsn_code",
                               "tax_category",
                               "discount_type",
                               "discount_value",
                               "discount_amount",
                               "taxable_value",
                               "gst_rate",
                               "cgst_rate",
                               "cgst_amount",
                               "sgst_rate",
                               "sgst_amount",
                               "igst_rate",
                               "igst_amount",
                               "cess_rate",
                               "cess_amount",
                               "tax_amount",
                               "total_amount",
                               "created_at",
                               "updated_at",
                               "deleted_at",
                               "line_number"};
// As with the item columns, this list decides which keys the outbox payload is compared on and in
// what order. The table's condition column is left out and checked by itself in the golden-row
// test.
const QStringList kMovementColumns{"id",
                                   "product_id",
                                   "batch_id",
                                   "type",
                                   "reference_id",
                                   "reference_type",
                                   "adjustment_type",
                                   "adjustment_direction",
                                   "approval_status",
                                   "approved_by",
                                   "approved_at",
                                   "quantity",
                                   "remarks",
                                   "date",
                                   "user_id",
                                   "created_at",
                                   "updated_at",
                                   "deleted_at"};
const QStringList kDocumentColumns{"id",
                                   "gst_registration_id",
                                   "document_type",
                                   "document_number",
                                   "document_date",
                                   "financial_year",
                                   "series",
                                   "status",
                                   "source_table",
                                   "source_id",
                                   "created_at",
                                   "updated_at"};
const QStringList kLedgerColumns{
    "id",           "inventory",  "date",       "reference",     "account",         "description",
    "debit",        "credit",     "balance",    "currency_code", "currency_symbol", "reference_type",
    "reference_id", "created_at", "updated_at", "deleted_at"};

// Copies the id the repository generated into an expected row, which is built with a null id
// because the value cannot be known beforehand. The rest of the row is still compared in full, but
// the id itself is not tested by such a comparison.
RowMap withId(RowMap row, const RowMap& actual) {
    row.set("id", actual.value("id"));
    return row;
}
} // namespace

// Googletest builds a new fixture for each test, so batch stock, the clock and the invoice series
// are not carried from one test to the next. Within one test they do carry over, which matters
// where several sales are made in a row.
class PosRepositoryTest : public PlatformFixture {
protected:
    // The base set-up has to run first, and the clock is set before anything is sold so that the
    // stamps match the expected ones. No registration is added here, since a test must choose the
    // seller's state or leave it out.
    void SetUp() override {
        PlatformFixture::SetUp();
        clock.setNow(kSaleTime);
        // The values are name, GST rate, cess rate, tax category, HSN code, selling price and
        // cost. The first batch of a product starts with 10 units, which is why selling 2 leaves
        // 8.
        tea = PosTestData::addProduct({"Tea", 18, 0, "TAXABLE", "0902", 100, 70});
        // The only product with a cess: 12% is charged on top of the 28% GST and on the same
        // taxable value, so it shows whether cess is kept apart from the CGST, SGST and IGST
        // amounts.
        cola = PosTestData::addProduct({"Cola", 28, 12, "TAXABLE", "2202", 40, 25});
        // It has a 5% rate but is exempt, so a sale that looked at the rate and not at the
        // category would tax it. The price of 55.50 also makes discount shares that do not come
        // out in whole paise.
        rice = PosTestData::addProduct({"Rice", 5, 0, "EXEMPT", "1006", 55.5, 45});
    }

    // Fixes the currency to rupees and passes the rest on unchanged, including a paid amount above
    // or below the total. Exceptions from submitSale reach the caller, which the refusal and
    // rollback tests rely on.
    Sale sell(const QList<PosCartItem>& lines, const std::optional<QString>& customerId,
              const QString& method, double discount, double paid) {
        return repository.submitSale(lines, "INR", "₹", customerId, method, discount, paid);
    }

    // Constructed together with the fixture object, so before SetUp has run. Its constructor
    // therefore cannot use anything that SetUp prepares.
    PosRepository repository;
    // Assigned in SetUp from what addProduct returns, so the ids and batches used in carts are
    // those of the stored products. These copies are not refreshed after a sale, so current stock
    // has to be read with batchStock.
    Product tea;
    Product cola;
    Product rice;
    // The frozen time in milliseconds, the form in which created_at, updated_at and approved_at
    // are stored. It does not follow the clock when a test moves it.
    const qint64 now = kSaleTime.toMSecsSinceEpoch();
};

// Every row of an intra-state bill with a discount, and the outbox rows in the order they were written.
TEST_F(PosRepositoryTest, IntraStateSaleWritesGoldenRowsAndOutbox) {
    // Seller and customer are both in state 27, which makes the supply intra-state and splits the
    // GST into equal CGST and SGST halves.
    const QString registrationId = PosTestData::addRegistration("27");
    const Customer customer = PosTestData::addCustomer("Asha Traders", "27", "27ABCDE1234F1Z0");
    const QString customerId = *customer.id;

    // The 450 handed over is more than the bill of 447, so this sale also shows that the paid
    // amount is cut down to the total. The order of the lines fixes their line numbers and the
    // order of the outbox rows.
    const Sale sale = sell(
        {{tea, tea.batches.first(), 2}, {cola, cola.batches.first(), 3}, {rice, rice.batches.first(), 1}},
        customerId, "cash", 10, 450);
    const QString number = seriesNumber("INV", 1);

    const QList<RowMap> sales = PosTestData::rows("sales", kSaleColumns);
    // An ASSERT and not an EXPECT, because the next line takes the first row and an empty list
    // would have none.
    ASSERT_EQ(sales.size(), 1);
    const QString saleId = sales.first().value("id").text();
    // Goods of 375.50 less the 10.00 discount give 365.50 taxable. CGST and SGST are 17.52 + 16.35
    // = 33.87 each and cess is 14.02, so tax is 81.76 and the sum 447.26. Rounding to whole rupees
    // gives 447 with a round-off of -0.26. Cost is 2 x 70 + 3 x 25 + 45 = 260.
    const RowMap expectedSale{{"id", saleId},
                              {"customer_id", customerId},
                              {"inventory", nullptr},
                              {"invoice_number", number},
                              {"sale_date", "2025-05-10"},
                              {"gst_registration_id", registrationId},
                              {"document_type", "TAX_INVOICE"},
                              {"supply_type", "INTRA_STATE"},
                              {"place_of_supply_state_code", "27"},
                              {"place_of_supply_state_name", "Maharashtra"},
                              {"customer_gstin", "27ABCDE1234F1Z0"},
                              {"customer_name_snapshot", "Asha Traders"},
                              {"customer_state_code", "27"},
                              {"customer_state_name", "Maharashtra"},
                              {"reverse_charge", 0},
                              {"taxable_amount", 365.5},
                              {"cgst_amount", 33.87},
                              {"sgst_amount", 33.87},
                              {"igst_amount", 0.0},
                              {"cess_amount", 14.02},
                              {"round_off", -0.26},
                              {"discount_type", "FIXED_AMOUNT"},
                              {"discount_value", 10.0},
                              {"discount_amount", 10.0},
                              {"total_amount", 447.0},
                              {"total_cost", 260.0},
                              {"currency_code", "INR"},
                              {"currency_symbol", "₹"},
                              {"base_amount", 365.5},
                              {"tax_amount", 81.76},
                              {"include_tax", 0},
                              {"payment_method", "cash"},
                              {"paid_amount", 447.0},
                              {"due_amount", 0.0},
                              {"payment_status", "paid"},
                              {"status", "completed"},
                              {"user_id", nullptr},
                              {"created_at", now},
                              {"updated_at", now},
                              {"deleted_at", nullptr}};
    EXPECT_EQ(sales.first(), expectedSale);

    // Builds an expected line for a bill with a fixed discount and no IGST. The share fills both
    // discount_value and discount_amount, and one half rate and one half amount serve CGST and
    // SGST alike, so this builder does not suit an inter-state sale. The taxable value goes
    // through round2 because subtracting two doubles may miss the exact paisa value.
    const auto item = [&](qint64 line, const Product& p, double quantity, double price, double subtotal,
                          double share, double gst, double half, double halfAmount, double cess,
                          double cessAmount, double tax, double total) {
        return RowMap{{"id", nullptr},
                      {"inventory", nullptr},
                      {"sale_id", saleId},
                      {"product_id", *p.id},
                      {"batch_id", *p.batches.first().id},
                      {"quantity", quantity},
                      {"unit_price", price},
                      {"subtotal", subtotal},
                      {"hsn_code", *p.hsnCode},
                      {"tax_category", p.taxCategory.value()},
                      {"discount_type", "FIXED_AMOUNT"},
                      {"discount_value", share},
                      {"discount_amount", share},
                      {"taxable_value", GstCalculationService::round2(subtotal - share)},
                      {"gst_rate", gst},
                      {"cgst_rate", half},
                      {"cgst_amount", halfAmount},
                      {"sgst_rate", half},
                      {"sgst_amount", halfAmount},
                      {"igst_rate", 0.0},
                      {"igst_amount", 0.0},
                      {"cess_rate", cess},
                      {"cess_amount", cessAmount},
                      {"tax_amount", tax},
                      {"total_amount", total},
                      {"created_at", now},
                      {"updated_at", now},
                      {"deleted_at", nullptr},
                      // Its place on the invoice, so every till lists the lines as billed.
                      {"line_number", line}};
    };
    const QList<RowMap> items = PosTestData::rows("sale_items", kItemColumns);
    ASSERT_EQ(items.size(), 3);
    const QList<RowMap> expectedItems{
        // The 10.00 discount shared by taxable value (5.33 + 3.20 + 1.48 = 10.01): the largest line
        // gives back the paisa, and each line is taxed on what is left of it.
        withId(item(1, tea, 2, 100, 200, 5.32, 18, 9, 17.52, 0, 0, 35.04, 229.72), items[0]),
        withId(item(2, cola, 3, 40, 120, 3.2, 28, 14, 16.35, 12, 14.02, 46.72, 163.52), items[1]),
        // An exempt product carries no rate at all on the invoice.
        withId(item(3, rice, 1, 55.5, 55.5, 1.48, 0, 0, 0, 0, 0, 0, 54.02), items[2])};
    EXPECT_EQ(items, expectedItems);

    // A movement points back to the sale by its invoice number, whereas the ledger row and the tax
    // document hold the sale's id. It is approved at the moment of sale with no approver, and the
    // quantity stays positive because the direction column says it goes out.
    const auto movement = [&](const Product& p, double quantity) {
        return RowMap{{"id", nullptr},
                      {"product_id", *p.id},
                      {"batch_id", *p.batches.first().id},
                      {"type", "sale"},
                      {"reference_id", number},
                      {"reference_type", "pos_sale"},
                      {"adjustment_type", "sale_deduction"},
                      {"adjustment_direction", "out"},
                      {"approval_status", "approved"},
                      {"approved_by", nullptr},
                      {"approved_at", now},
                      {"quantity", quantity},
                      {"remarks", "POS GST Sale Invoice " + number},
                      {"date", "2025-05-10"},
                      {"user_id", nullptr},
                      {"created_at", now},
                      {"updated_at", now},
                      {"deleted_at", nullptr}};
    };
    const QList<RowMap> movements = PosTestData::rows("inventory_movements", kMovementColumns);
    ASSERT_EQ(movements.size(), 3);
    EXPECT_EQ(movements,
              (QList<RowMap>{withId(movement(tea, 2), movements[0]), withId(movement(cola, 3), movements[1]),
                             withId(movement(rice, 1), movements[2])}));
    // Read separately because this column is not in the list used for the payload comparison. A
    // default constructed SqlValue stands for null, so a sale must leave the condition unset.
    EXPECT_EQ(PosTestData::rows("inventory_movements", {"condition"}).first().value("condition"), SqlValue());

    // The batches are reduced in the same sale that records the movements: 10 - 2, 10 - 3 and 10 -
    // 1.
    EXPECT_EQ(PosTestData::batchStock(*tea.batches.first().id), 8.0);
    EXPECT_EQ(PosTestData::batchStock(*cola.batches.first().id), 7.0);
    EXPECT_EQ(PosTestData::batchStock(*rice.batches.first().id), 9.0);
    EXPECT_EQ(PosTestData::rows("product_batches", {"updated_at"}).first().value("updated_at"),
              SqlValue(now));

    const QList<RowMap> documents = PosTestData::rows("gst_documents", kDocumentColumns);
    ASSERT_EQ(documents.size(), 1);
    // The tax document repeats the number and type of the sale and links to it through
    // source_table and source_id. An Indian financial year runs from April to March, so 10 May
    // 2025 falls in 2025-26.
    const RowMap expectedDocument{{"id", documents.first().value("id")},
                                  {"gst_registration_id", registrationId},
                                  {"document_type", "TAX_INVOICE"},
                                  {"document_number", number},
                                  {"document_date", "2025-05-10"},
                                  {"financial_year", "2025-26"},
                                  {"series", seriesOf("INV")},
                                  {"status", "ACTIVE"},
                                  {"source_table", "sales"},
                                  {"source_id", saleId},
                                  {"created_at", now},
                                  {"updated_at", now}};
    EXPECT_EQ(documents.first(), expectedDocument);

    const QList<RowMap> ledger = PosTestData::rows("ledger_entries", kLedgerColumns);
    // A bill paid in full has one ledger row; a second one, on the customer's account, would
    // appear only if something were still due.
    ASSERT_EQ(ledger.size(), 1);
    // The debit is the 447 kept for the bill and not the 450 handed over. The balance equals this
    // row's own debit and is not a running total of the account.
    const RowMap expectedLedger{{"id", ledger.first().value("id")},
                                {"inventory", nullptr},
                                {"date", "2025-05-10"},
                                {"reference", number},
                                {"account", "Cash Account"},
                                {"description", "POS Sale " + number + " (Paid Amount)"},
                                {"debit", 447.0},
                                {"credit", 0.0},
                                {"balance", 447.0},
                                {"currency_code", "INR"},
                                {"currency_symbol", "₹"},
                                {"reference_type", "sale"},
                                {"reference_id", saleId},
                                {"created_at", now},
                                {"updated_at", now},
                                {"deleted_at", nullptr}};
    EXPECT_EQ(ledger.first(), expectedLedger);

    // One INSERT per written row, in writing order, the payload being the row with its keys in column
    // order; the stock updates are not queued.
    const QList<RowMap> queued = PosTestData::saleOutbox();
    // Items and movements are taken from the rows read back, which were already found equal to the
    // expected ones and carry the generated ids. The order shows that a line and its stock
    // movement are written as a pair before the next line begins.
    const QList<QPair<QString, RowMap>> expectedQueue{{"sales", expectedSale},
                                                      {"sale_items", items[0]},
                                                      {"inventory_movements", movements[0]},
                                                      {"sale_items", items[1]},
                                                      {"inventory_movements", movements[1]},
                                                      {"sale_items", items[2]},
                                                      {"inventory_movements", movements[2]},
                                                      {"gst_documents", expectedDocument},
                                                      {"ledger_entries", expectedLedger}};
    // Stops the test when the counts differ, since the loop uses one index for both lists. Nine
    // rows are expected: the header, three pairs, the document and the ledger row.
    ASSERT_EQ(queued.size(), expectedQueue.size());
    for (qsizetype i = 0; i < queued.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(queued[i].value("table_name").text(), expectedQueue[i].first);
        EXPECT_EQ(queued[i].value("row_id"), expectedQueue[i].second.value("id"));
        EXPECT_EQ(queued[i].value("operation").text(), "INSERT");
        EXPECT_EQ(queued[i].value("status").text(), "PENDING");
        // Compared as text, so the order of the keys and the way numbers and nulls are written
        // count as well as the values.
        EXPECT_EQ(queued[i].value("payload").text(), expectedQueue[i].second.toJsonText());
    }

    // The returned Sale has to agree with the stored header, including the rounded total and the
    // invoice number, because callers use it without reading the row again.
    EXPECT_EQ(sale.id, saleId);
    EXPECT_EQ(sale.invoiceNumber, number);
    EXPECT_EQ(sale.supplyType, SupplyType::intraState);
    EXPECT_EQ(sale.totalAmount, 447.0);
    EXPECT_EQ(sale.roundOff, -0.26);
    EXPECT_EQ(sale.currencySymbol, "₹");
}

// The seller is in state 27 and the buyer in 29, so the place of supply is the buyer's state and
// the whole GST rate goes to IGST. No discount is given, which also covers the header without one.
TEST_F(PosRepositoryTest, CustomerInAnotherStateIsTaxedWithIgst) {
    PosTestData::addRegistration("27");
    const Customer customer = PosTestData::addCustomer("Kaveri Stores", "29", "29ABCDE1234F1ZW");

    const Sale sale =
        sell({{tea, tea.batches.first(), 1}, {cola, cola.batches.first(), 1}}, customer.id, "upi", 0, 174);

    EXPECT_EQ(sale.supplyType, SupplyType::interState);
    const RowMap header =
        PosTestData::rows("sales", {"supply_type", "place_of_supply_state_code", "place_of_supply_state_name",
                                    "taxable_amount", "cgst_amount", "sgst_amount", "igst_amount",
                                    "cess_amount", "tax_amount", "total_amount", "discount_type"})
            .first();
    // IGST is 18% of 100 plus 28% of 40, so 18.00 + 11.20 = 29.20, and the cess is 12% of 40 =
    // 4.80. The total of 140 + 34 is already a whole 174. A discount of zero is stored with the
    // type NONE.
    EXPECT_EQ(header, (RowMap{{"supply_type", "INTER_STATE"},
                              {"place_of_supply_state_code", "29"},
                              {"place_of_supply_state_name", "Karnataka"},
                              {"taxable_amount", 140.0},
                              {"cgst_amount", 0.0},
                              {"sgst_amount", 0.0},
                              {"igst_amount", 29.2},
                              {"cess_amount", 4.8},
                              {"tax_amount", 34.0},
                              {"total_amount", 174.0},
                              {"discount_type", "NONE"}}));
    const QStringList rateColumns{"gst_rate",  "cgst_rate",   "cgst_amount", "sgst_rate",   "sgst_amount",
                                  "igst_rate", "igst_amount", "cess_amount", "total_amount"};
    // The unused halves are stored as 0.0 and not as null, in the rates as well as in the amounts.
    // Cess does not depend on the state and stays in its own column.
    EXPECT_EQ(PosTestData::rows("sale_items", rateColumns), (QList<RowMap>{{{"gst_rate", 18.0},
                                                                            {"cgst_rate", 0.0},
                                                                            {"cgst_amount", 0.0},
                                                                            {"sgst_rate", 0.0},
                                                                            {"sgst_amount", 0.0},
                                                                            {"igst_rate", 18.0},
                                                                            {"igst_amount", 18.0},
                                                                            {"cess_amount", 0.0},
                                                                            {"total_amount", 118.0}},
                                                                           {{"gst_rate", 28.0},
                                                                            {"cgst_rate", 0.0},
                                                                            {"cgst_amount", 0.0},
                                                                            {"sgst_rate", 0.0},
                                                                            {"sgst_amount", 0.0},
                                                                            {"igst_rate", 28.0},
                                                                            {"igst_amount", 11.2},
                                                                            {"cess_amount", 4.8},
                                                                            {"total_amount", 56.0}}}));
    // A upi payment is booked on the bank account; there is no ledger account of its own for it.
    EXPECT_EQ(PosTestData::rows("ledger_entries", {"account"}).first().value("account").text(),
              "Bank Account");
}

// Paid and due always add up to the invoice total (236 here), whatever the caller passed; the ledger
// holds the paid part on the method's account and the rest on the customer's.
TEST_F(PosRepositoryTest, PaymentModesSplitTheTotalIntoLedgerRows) {
    PosTestData::addRegistration("27");
    const Customer customer = PosTestData::addCustomer("Asha Traders", "27");
    // Here paidPassed is what the caller sends and paid is what must be stored. They differ when
    // the caller sends too much or chooses credit.
    struct Case {
        const char* name;
        QString method;
        bool withCustomer;
        double paidPassed;
        double paid;
        double due;
        QString status;
        QStringList ledger; // account|debit
    };
    // In the part-paid case 236 - 100.50 leaves 135.50 due, and the paid row must come before the
    // due row. When one of the two parts is zero its ledger row is not written, so an unpaid bill
    // has only the customer's row.
    const QList<Case> cases{
        {"walk-in cash", "cash", false, 236, 236, 0, "paid", {"Cash Account|236"}},
        {"card", "card", false, 236, 236, 0, "paid", {"Card / POS|236"}},
        {"bank transfer", "bank", false, 236, 236, 0, "paid", {"Bank Account|236"}},
        {"paid above the total", "cash", false, 500, 236, 0, "paid", {"Cash Account|236"}},
        {"part paid by upi",
         "upi",
         true,
         100.5,
         100.5,
         135.5,
         "partial",
         {"Bank Account|100.5", "Customer Accounts|135.5"}},
        {"nothing paid in cash", "cash", true, 0, 0, 236, "unpaid", {"Customer Accounts|236"}},
        {"credit ignores the paid amount", "credit", true, 236, 0, 236, "unpaid", {"Customer Accounts|236"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the ledger so that the rows read below belong to this case alone. The sales of
        // earlier cases stay in place, which is why the header is looked up by its id and not
        // taken as the first row.
        PosTestData::db().execute("DELETE FROM ledger_entries");
        // Two teas at 100 plus 18% make 236. The seven cases together sell 14 units from a batch
        // of 10, so this test also depends on stock being allowed to go below zero.
        const Sale sale = sell({{tea, tea.batches.first(), 2}}, c.withCustomer ? customer.id : std::nullopt,
                               c.method, 0, c.paidPassed);
        const RowMap header = PosTestData::db()
                                  .query("SELECT paid_amount, due_amount, payment_status, payment_method, "
                                         "customer_name_snapshot FROM sales WHERE id = ?",
                                         {*sale.id})
                                  .first();
        EXPECT_EQ(header.value("paid_amount"), SqlValue(c.paid));
        EXPECT_EQ(header.value("due_amount"), SqlValue(c.due));
        EXPECT_EQ(header.value("payment_status").text(), c.status);
        EXPECT_EQ(header.value("payment_method").text(), c.method);

        QStringList ledger;
        for (const RowMap& row : PosTestData::rows("ledger_entries", {"account", "debit", "balance", "credit",
                                                                      "description", "reference_id"})) {
            // Account and amount are joined into one text so that a single list comparison checks
            // the number of rows, their order and their debits. QString::number drops trailing
            // zeros, so 236.0 reads as 236.
            ledger.append(row.value("account").text() + "|" + QString::number(row.value("debit").real()));
            EXPECT_EQ(row.value("balance"), row.value("debit"));
            EXPECT_EQ(row.value("credit"), SqlValue(0.0));
            EXPECT_EQ(row.value("reference_id").text(), *sale.id);
            // The row for the due part names the customer, while the paid part has the same
            // wording whoever bought.
            const QString expectedDescription =
                row.value("account").text() == "Customer Accounts"
                    ? QString("POS Sale %1 (Due/Credit: Asha Traders)").arg(sale.invoiceNumber)
                    : QString("POS Sale %1 (Paid Amount)").arg(sale.invoiceNumber);
            EXPECT_EQ(row.value("description").text(), expectedDescription);
        }
        EXPECT_EQ(ledger, c.ledger);
    }
}

// The only registration is in state 29 and is added with false as its second argument. The sale
// must pass over it and fall back to state 10, not take the state from a registration it does not
// use.
TEST_F(PosRepositoryTest, WalkInSaleWithoutRegistrationIsIntraStateInTheDefaultState) {
    PosTestData::addRegistration("29", false);

    const Sale sale = sell({{tea, tea.batches.first(), 1}}, std::nullopt, "cash", 0, 118);

    const RowMap header =
        PosTestData::rows("sales",
                          {"customer_id", "gst_registration_id", "supply_type", "place_of_supply_state_code",
                           "place_of_supply_state_name", "customer_gstin", "customer_name_snapshot",
                           "customer_state_code", "customer_state_name"})
            .first();
    // With neither customer nor registration, their fields are stored as null and not as empty
    // text. The place of supply is still filled in, so the supply type can be decided.
    EXPECT_EQ(header, (RowMap{{"customer_id", nullptr},
                              {"gst_registration_id", nullptr},
                              {"supply_type", "INTRA_STATE"},
                              {"place_of_supply_state_code", "10"},
                              {"place_of_supply_state_name", "Bihar"},
                              {"customer_gstin", nullptr},
                              {"customer_name_snapshot", nullptr},
                              {"customer_state_code", nullptr},
                              {"customer_state_name", nullptr}}));
    // Half of 18% on 100.00, which confirms that the fallback really leads to CGST and not only to
    // the intra-state label.
    EXPECT_EQ(sale.cgstAmount, 9.0);
    // The tax document is written even without a registration and then has a null in its place.
    EXPECT_EQ(
        PosTestData::rows("gst_documents", {"gst_registration_id"}).first().value("gst_registration_id"),
        SqlValue());
}

TEST_F(PosRepositoryTest, UntaxedBillIsABillOfSupplyAndADiscountAboveTheBillIsRefused) {
    // 2 x 55.50 = 111.00: a discount of all of it is a bill of nothing; a paisa more is refused.
    sell({{rice, rice.batches.first(), 2}}, std::nullopt, "cash", 111, 0);
    const RowMap header =
        PosTestData::rows("sales", {"document_type", "tax_amount", "taxable_amount", "discount_value",
                                    "discount_amount", "total_amount", "payment_status"})
            .first();
    // Only the exempt product is on the bill, so no tax arises and the document becomes a bill of
    // supply. Nothing was paid, yet the status is paid because nothing is due on a total of zero.
    EXPECT_EQ(header, (RowMap{{"document_type", "BILL_OF_SUPPLY"},
                              {"tax_amount", 0.0},
                              {"taxable_amount", 0.0},
                              {"discount_value", 111.0},
                              {"discount_amount", 111.0},
                              {"total_amount", 0.0},
                              {"payment_status", "paid"}}));
    // Neither the paid nor the due part is above zero, so the ledger stays empty although the sale
    // and its tax document exist.
    EXPECT_EQ(PosTestData::count("ledger_entries"), 0);
    EXPECT_EQ(PosTestData::rows("gst_documents", {"document_type"}).first().value("document_type").text(),
              "BILL_OF_SUPPLY");

    // The limit is 111.00: the first value is one paisa over it and the second far over it. Both
    // must be refused, not cut down to the limit as a paid amount would be.
    for (const double discount : {111.01, 500.0}) {
        try {
            sell({{rice, rice.batches.first(), 2}}, std::nullopt, "cash", discount, 0);
            ADD_FAILURE() << "a discount of " << discount << " was written";
        } catch (const StoreRefusal& refusal) {
            EXPECT_EQ(refusal.message(),
                      QStringLiteral("The discount cannot exceed the bill's value of ₹ 111.00."));
        }
    }
    // The one sale and its one line are those of the full discount above; the two refused attempts
    // added nothing.
    EXPECT_EQ(PosTestData::count("sales"), 1);
    EXPECT_EQ(PosTestData::count("sale_items"), 1);
}

TEST_F(PosRepositoryTest, StockMayGoBelowZero) {
    // Twelve units are sold from a batch of 10, and the sale goes through with -2 left. The
    // payment is the exact total, 12 x 118 = 1416.
    sell({{tea, tea.batches.first(), 12}}, std::nullopt, "cash", 0, 1416);
    EXPECT_EQ(PosTestData::batchStock(*tea.batches.first().id), -2.0);
}

// The serial is one running count: a new day, a new financial year or a different payment method
// does not restart it.
TEST_F(PosRepositoryTest, InvoiceSerialRunsOnAcrossDaysAndYearsAndLeavesOlderNumbersAlone) {
    const Customer customer = PosTestData::addCustomer("Asha Traders", "10");
    // A sale numbered in the older dated form keeps its number and does not count in the series.
    PosTestData::db().execute(
        "INSERT INTO sales (id, invoice_number, sale_date, total_amount, base_amount, "
        "tax_amount, deleted_at) VALUES ('OLD', 'INV-20250509-0001', '2025-05-09', 0, 0, 0, 1)");
    QStringList numbers;
    // The second time is one second past midnight on the next day and the third is on 1 April,
    // when a new financial year begins. These are the two moments at which a dated numbering would
    // start again.
    const QList<QDateTime> times{kSaleTime, QDateTime(QDate(2025, 5, 11), QTime(0, 0, 1)),
                                 QDateTime(QDate(2026, 4, 1), QTime(9, 0))};
    for (const QDateTime& time : times) {
        clock.setNow(time);
        numbers.append(SaleFixture::cashSale({{tea, tea.batches.first(), 1}}).invoiceNumber);
    }
    // The credit sale is made at the last of these times and takes the next number of the same
    // series.
    numbers.append(SaleFixture::creditSale({{tea, tea.batches.first(), 1}}, *customer.id).invoiceNumber);

    EXPECT_EQ(numbers, (QStringList{seriesNumber("INV", 1), seriesNumber("INV", 2), seriesNumber("INV", 3),
                                    seriesNumber("INV", 4)}));
    for (const QString& number : numbers) {
        // Four characters for the prefix and dash, three for the middle part, a dash and seven
        // digits make 15. The length stays fixed because the serial is padded with zeros.
        EXPECT_EQ(number.size(), 15);
        // The middle part uses capital letters and digits without I, O, 0 and 1, which are easily
        // mistaken for one another.
        EXPECT_TRUE(QRegularExpression("^INV-[A-HJ-NP-Z2-9]{3}-\\d{7}$").match(number).hasMatch())
            << number.toStdString();
    }
    EXPECT_EQ(PosTestData::db().queryValue("SELECT invoice_number FROM sales WHERE id = 'OLD'").text(),
              "INV-20250509-0001");
    EXPECT_EQ(PosTestData::rows("gst_documents", {"document_number"}).last().value("document_number").text(),
              seriesNumber("INV", 4));
    // The first row is the sale inserted by hand, present although its deleted_at is set, since
    // rows does not leave deleted rows out. Then come the three cash sales, paid in full, and the
    // credit sale with its whole 118 due.
    EXPECT_EQ(PosTestData::rows("sales", {"paid_amount", "due_amount"}),
              (QList<RowMap>{{{"paid_amount", 0.0}, {"due_amount", 0.0}},
                             {{"paid_amount", 118.0}, {"due_amount", 0.0}},
                             {{"paid_amount", 118.0}, {"due_amount", 0.0}},
                             {{"paid_amount", 118.0}, {"due_amount", 0.0}},
                             {{"paid_amount", 0.0}, {"due_amount", 118.0}}}));
}

// A line with a quantity of zero is dropped before billing, and a bill with no lines left is
// refused. An empty cart and a cart holding only such a line therefore end in the same error.
TEST_F(PosRepositoryTest, LinesBelowOneUnitAreNotBilled) {
    for (const QList<PosCartItem>& lines :
         {QList<PosCartItem>{}, QList<PosCartItem>{{tea, tea.batches.first(), 0}}}) {
        try {
            sell(lines, std::nullopt, "cash", 0, 0);
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "Cannot create bill: No items selected in the bill.");
        }
    }
    // The refusal comes without leaving a header or a queued row behind, so there is nothing to
    // undo or to sync.
    EXPECT_TRUE(PosTestData::saleOutbox().isEmpty());
    EXPECT_EQ(PosTestData::count("sales"), 0);

    // One good line is enough for the bill to go through. The cola line leaves no item and no
    // movement, and its batch keeps the full 10 units.
    sell({{tea, tea.batches.first(), 1}, {cola, cola.batches.first(), 0}}, std::nullopt, "cash", 0, 118);
    EXPECT_EQ(PosTestData::count("sale_items"), 1);
    EXPECT_EQ(PosTestData::count("inventory_movements"), 1);
    EXPECT_EQ(PosTestData::batchStock(*cola.batches.first().id), 10.0);
}

// A failure in any one write leaves the file as it was: no sale row of any kind, no outbox row and the
// stock untouched.
TEST_F(PosRepositoryTest, FailedWriteRollsTheWholeSaleBack) {
    PosTestData::addRegistration("27");
    const Customer customer = PosTestData::addCustomer("Asha Traders", "27");
    // The trigger text is the part of a SQLite trigger that says when it fires and for which row;
    // the loop adds the name and the body that raises the error.
    struct Case {
        const char* name;
        QString trigger;
    };
    // The cases follow the order in which a sale is written, from the header to the last queued
    // row. Those aimed at cola let the tea line be written first, so there is already something to
    // take back. The ids are put into the text because SQLite does not accept bound parameters
    // inside a trigger.
    const QList<Case> cases{
        {"sale header", "BEFORE INSERT ON sales"},
        {"second line", "BEFORE INSERT ON sale_items WHEN NEW.product_id = '" + *cola.id + "'"},
        {"stock update", "BEFORE UPDATE ON product_batches WHEN NEW.id = '" + *cola.batches.first().id + "'"},
        {"stock movement", "BEFORE INSERT ON inventory_movements WHEN NEW.product_id = '" + *cola.id + "'"},
        {"gst document", "BEFORE INSERT ON gst_documents"},
        {"due ledger row", "BEFORE INSERT ON ledger_entries WHEN NEW.account = 'Customer Accounts'"},
        {"last outbox row", "BEFORE INSERT ON sync_outbox WHEN NEW.payload LIKE '%Customer Accounts%'"},
    };
    const QStringList tables{"sales", "sale_items", "inventory_movements", "gst_documents", "ledger_entries"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // In SQLite, RAISE(ABORT) undoes only the statement that fired the trigger and leaves an
        // open transaction as it is. The rows written before it can vanish only if the repository
        // rolls the transaction back itself.
        PosTestData::db().execute("CREATE TRIGGER fail_write " + c.trigger +
                                  " BEGIN SELECT RAISE(ABORT, 'injected failure'); END");
        try {
            // The bill comes to 236 + 56 = 292 and 50 is paid, which leaves 242 due. The part
            // payment is needed here: without a due amount there would be no row on the customer's
            // account and the last two triggers would not fire.
            sell({{tea, tea.batches.first(), 2}, {cola, cola.batches.first(), 1}}, customer.id, "cash", 0,
                 50);
            ADD_FAILURE() << "sale written";
        } catch (const SqlError& e) {
            // Checks that the sale stopped at the injected error and not at some other SQL
            // failure, which would make the empty tables below prove nothing about the chosen
            // write.
            EXPECT_TRUE(e.message().contains("injected failure")) << e.message().toStdString();
        }
        for (const QString& table : tables)
            EXPECT_EQ(PosTestData::count(table), 0) << table.toStdString();
        EXPECT_TRUE(PosTestData::saleOutbox().isEmpty());
        // Tea is checked too, since its stock had already been reduced when the later triggers
        // fired on cola or on the closing rows.
        EXPECT_EQ(PosTestData::batchStock(*tea.batches.first().id), 10.0);
        EXPECT_EQ(PosTestData::batchStock(*cola.batches.first().id), 10.0);
        // The trigger has to go before the next round, because the same name is created again and
        // a leftover one would also stop the sale that follows the loop.
        PosTestData::db().execute("DROP TRIGGER fail_write");
    }
    // The same bill goes through once nothing is in its way, with the first number of the series.
    const Sale sale =
        sell({{tea, tea.batches.first(), 2}, {cola, cola.batches.first(), 1}}, customer.id, "cash", 0, 50);
    // The seven failed attempts used up no serial, so a sale that is rolled back leaves no gap in
    // the invoice numbers.
    EXPECT_EQ(sale.invoiceNumber, seriesNumber("INV", 1));
}
