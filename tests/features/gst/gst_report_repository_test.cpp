/*
 * Runs the GST report repository against a real database filled with a small fixed set of sales,
 * returns and purchases, and checks the rows and totals it reports. Set-up moves a test clock
 * across 31 March and 1 April 2026, so that the documents fall on both sides of a financial year
 * end. The tests then query the repository by period and compare the result with hand-worked
 * figures, with the fixture's own sale and note amounts, or with another report over the same
 * data. Several edit or soft-delete rows through SQL first, to show which stored values a report
 * follows. Such edits build up within a test, so the order of its steps matters.
 */
#include "core/database/app_database.h"
#include "core/database/derived_tables.h"
#include "core/database/sql_connection.h"
#include "core/services/gst_calculation_service.h"
#include "features/gst/data/gst_report_repository.h"
#include "support/catalogue_fixture.h"
#include "support/platform_fixture.h"
#include "support/purchase_fixture.h"
#include "support/return_fixture.h"
#include "support/sale_fixture.h"
#include "support/series_number.h"

#include <QDateTime>
#include <QMap>

namespace {
// Tolerance for sums of two-decimal amounts: wide enough for floating-point noise, but narrower
// than the smallest real difference of 0.01.
constexpr double kCents = 0.005;

// A shop registered in state 10 with sales to an unregistered walk-in, to a registered buyer in the
// same state and to one in another state, a credit note, and purchases with and without credit.
class GstReportRepositoryTest : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        db = AppDatabase::instance().database();
        // The clock has to be set before a sale is made, since the period tests rely on the
        // documents being dated by it: the first two sales fall on 31 March, the last day of
        // financial year 2025-26.
        clock.setNow(QDateTime(QDate(2026, 3, 31), QTime(10, 0)));
        PurchaseFixture::registration(QStringLiteral("10"));
        // Prices are before tax: a unit of tea is 118 plus 21.24 at 18 %, a unit of rice 105 plus
        // 5.25 at 5 %. The figures expected further down build on these.
        tea = CatalogueFixture::product(QStringLiteral("TEA"), 50, 118, 18);
        rice = CatalogueFixture::product(QStringLiteral("RICE"), 50, 105, 5);
        const Customer local = PurchaseFixture::customer(QStringLiteral("Asha Stores"), QStringLiteral("10"),
                                                         QStringLiteral("10AAAPL1234C1ZT"));
        const Customer away = PurchaseFixture::customer(QStringLiteral("Mehta Traders"), QStringLiteral("27"),
                                                        QStringLiteral("27AAAPM1234C1ZD"));
        walkIn = SaleFixture::cashSale({{tea, tea.batches.first(), 2}, {rice, rice.batches.first(), 1}});
        clock.advanceSeconds(60);
        intra = SaleFixture::creditSale({{tea, tea.batches.first(), 1}}, *local.id);
        // The first day of financial year 2026-27. What follows, including the credit note and the
        // purchase bill, is dated here unless a test moves the clock again.
        clock.setNow(QDateTime(QDate(2026, 4, 1), QTime(11, 0)));
        inter = SaleFixture::creditSale({{tea, tea.batches.first(), 3}, {rice, rice.batches.first(), 2}},
                                        *away.id);
        // One unit of tea comes back from the walk-in: 118 taxable and 21.24 tax. The note belongs
        // to April although its sale belongs to March.
        note = ReturnFixture::returnLine(walkIn, 0, 1);

        const Supplier supplier = PurchaseFixture::supplier(
            QStringLiteral("Gupta Traders"), QStringLiteral("10"), QStringLiteral("10AAAPG1234C1ZY"));
        // The barred line sits on the same bill as a line with credit, so eligibility has to be
        // judged line by line and not for the bill as a whole.
        PurchaseDraftItem barred = PurchaseFixture::intoBatch(rice, rice.batches.first(), 10, 50);
        barred.itcEligibility = ItcEligibility::ineligible;
        bill = PurchaseFixture::cashBill(
            *supplier.id, {PurchaseFixture::intoBatch(tea, tea.batches.first(), 10, 80), barred},
            QStringLiteral("GT-001"));
    }

    // The same connection that AppDatabase hands out. Tests use it to change stored rows behind
    // the repository's back.
    std::shared_ptr<SqlConnection> db;
    GstReportRepository repository;
    Product tea;
    Product rice;
    // The sales and the note are copies taken at set-up. A later SQL update changes the stored row
    // but not these, so they remain usable as the expected figures.
    Sale walkIn;
    Sale intra;
    Sale inter;
    SalesReturn note;
    Purchase bill;
};
} // namespace

// Expects the later invoice first and, within an invoice, the lower rate first. The walk-in sale
// must not appear, as it has no GSTIN.
TEST_F(GstReportRepositoryTest, B2bListsRegisteredBuyersInvoicesNewestFirstRateByRate) {
    const QList<B2bSalesReportRow> rows = repository.getB2bSalesReport(QString(), QString());
    // The inter-state invoice has a 5 % and an 18 % line: a row for each, its own figures repeated.
    ASSERT_EQ(rows.size(), 3);
    // The inter-state sale stands twice, once for each of its rates, so that the loop can check
    // the repeated invoice figures of both rows against it.
    const QList<const Sale*> expected{&inter, &inter, &intra};
    const QList<double> rates{5, 18, 18};
    for (int i = 0; i < rows.size(); ++i) {
        const Sale& sale = *expected[i];
        EXPECT_EQ(rows[i].invoiceNumber, sale.invoiceNumber);
        EXPECT_EQ(rows[i].saleDate, sale.saleDate);
        EXPECT_EQ(rows[i].customerGstin, *sale.customerGstin);
        EXPECT_DOUBLE_EQ(rows[i].invoiceValue, sale.totalAmount);
        EXPECT_DOUBLE_EQ(rows[i].gstRate, rates[i]);
    }
    // 2 x 105 at 5 % and 3 x 118 at 18 %, to another state.
    EXPECT_DOUBLE_EQ(rows[0].taxableAmount, 210);
    EXPECT_DOUBLE_EQ(rows[0].igstAmount, 10.5);
    EXPECT_DOUBLE_EQ(rows[1].taxableAmount, 354);
    EXPECT_DOUBLE_EQ(rows[1].igstAmount, 63.72);
    // The invoice value repeats on both rows, but the taxable amount and the tax are split between
    // them: 210 + 354 = 564 and 10.5 + 63.72 = 74.22. Adding up invoiceValue over the rows would
    // count the invoice twice.
    EXPECT_DOUBLE_EQ(rows[0].taxableAmount + rows[1].taxableAmount, inter.taxableAmount);
    EXPECT_DOUBLE_EQ(rows[0].igstAmount + rows[1].igstAmount, inter.igstAmount);
    EXPECT_DOUBLE_EQ(rows[1].cgstAmount, 0);
    EXPECT_DOUBLE_EQ(rows[2].taxableAmount, intra.taxableAmount);
    EXPECT_DOUBLE_EQ(rows[2].cgstAmount, intra.cgstAmount);
    EXPECT_DOUBLE_EQ(rows[2].sgstAmount, intra.sgstAmount);
    EXPECT_DOUBLE_EQ(rows[2].igstAmount, 0);
    EXPECT_EQ(rows[0].customerName, QStringLiteral("Mehta Traders"));

    // A removed line leaves its rate's row.
    db->execute(QStringLiteral("UPDATE sale_items SET deleted_at = 1 WHERE sale_id = ? AND product_id = ?"),
                {*inter.id, *rice.id});
    // With the rice line gone, the 5 % row disappears, leaving the inter-state 18 % row and the
    // same-state 18 % row.
    const QList<B2bSalesReportRow> left = repository.getB2bSalesReport(QString(), QString());
    ASSERT_EQ(left.size(), 2);
    EXPECT_DOUBLE_EQ(left.first().gstRate, 18);

    // Blanks are no GSTIN: the sale moves to B2C.
    db->execute(QStringLiteral("UPDATE sales SET customer_gstin = '   ' WHERE id = ?"), {*intra.id});
    // Only the inter-state invoice's 18 % row is left, since its rice line is still removed from
    // the step before.
    EXPECT_EQ(repository.getB2bSalesReport(QString(), QString()).size(), 1);
    // Walk-in and same-state sale now share one group, which counts invoices and not lines. It
    // comes last because the groups run from the lower rate to the higher.
    EXPECT_EQ(repository.getB2cSalesReport(QString(), QString()).last().invoiceCount, 2); // the 18 % group
}

// A discounted invoice at 5, 12 and 18 %, two of its lines at 12 %: a row per rate holding that
// rate's discounted lines, which add up to the invoice.
TEST_F(GstReportRepositoryTest, AThreeRateInvoiceHasARowPerRateSummingItsLines) {
    // Ghee and oil share the 12 % rate but are put on the bill with tea between them, so lines of
    // one rate must be grouped even when they are not next to each other.
    const Product ghee = CatalogueFixture::product(QStringLiteral("GHEE"), 50, 533.33, 12);
    const Product oil = CatalogueFixture::product(QStringLiteral("OIL"), 50, 187.5, 12);
    SaleFixture::Bill bill;
    bill.lines = {{oil, oil.batches.first(), 1},
                  {tea, tea.batches.first(), 2},
                  {ghee, ghee.batches.first(), 1},
                  {rice, rice.batches.first(), 3}};
    // Set-up keeps no customer object, so the buyer from the other state is looked up through the
    // sale already made to them.
    bill.customerId =
        db->queryValue(QStringLiteral("SELECT customer_id FROM sales WHERE id = ?"), {*inter.id}).toText();
    bill.paymentMethod = QStringLiteral("credit");
    // The lines come to 187.5 + 236 + 533.33 + 315 = 1271.83, and the discount brings that to
    // 1238.50. An amount that doesn't divide evenly over the lines brings out rounding losses in
    // the split.
    bill.discount = 33.33;
    const Sale sale = SaleFixture::make(bill);

    QList<B2bSalesReportRow> rows = repository.getB2bSalesReport(QString(), QString());
    // The two invoices from set-up are registered sales as well and would add three more rows.
    rows.removeIf([&](const B2bSalesReportRow& r) { return r.invoiceNumber != sale.invoiceNumber; });
    ASSERT_EQ(rows.size(), 3);
    // The stored lines of each rate, summed.
    const QList<RowMap> lines = db->query(
        QStringLiteral(
            "SELECT gst_rate, SUM(taxable_value) AS taxable, SUM(igst_amount) AS igst, "
            "COUNT(*) AS lines FROM sale_items WHERE sale_id = ? GROUP BY gst_rate ORDER BY gst_rate"),
        {*sale.id});
    ASSERT_EQ(lines.size(), 3);
    double taxable = 0, igst = 0;
    for (int i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        // Rows and stored sums are paired by position. This holds because the query sorts by rate
        // and the report lists an invoice's rates in the same rising order.
        const RowMap& line = lines.at(i);
        EXPECT_DOUBLE_EQ(rows[i].gstRate, line.value(QStringLiteral("gst_rate")).toDouble());
        EXPECT_NEAR(rows[i].taxableAmount, line.value(QStringLiteral("taxable")).toDouble(), 1e-9);
        EXPECT_NEAR(rows[i].igstAmount, line.value(QStringLiteral("igst")).toDouble(), 1e-9);
        // The buyer is in another state, so the whole tax is IGST.
        EXPECT_DOUBLE_EQ(rows[i].cgstAmount + rows[i].sgstAmount, 0);
        EXPECT_DOUBLE_EQ(rows[i].invoiceValue, sale.totalAmount);
        EXPECT_EQ(rows[i].customerName, QStringLiteral("Mehta Traders"));
        taxable += rows[i].taxableAmount;
        igst += rows[i].igstAmount;
    }
    // Four lines but three rows: the middle one has to hold both 12 % lines.
    EXPECT_DOUBLE_EQ(rows[1].gstRate, 12);
    EXPECT_EQ(lines.at(1).value(QStringLiteral("lines")).toInteger(), 2);
    // The discount is off every rate's value, and the rates make up the invoice.
    EXPECT_NEAR(taxable, sale.taxableAmount, 1e-9);
    EXPECT_NEAR(taxable, 187.5 + 2 * 118 + 533.33 + 3 * 105 - 33.33, 1e-9);
    EXPECT_NEAR(igst, sale.igstAmount, 1e-9);
}

// A period of one day takes the same date as start and end, and both bounds count. Expected counts
// are report rows, so the single inter-state invoice counts as 2.
TEST_F(GstReportRepositoryTest, PeriodBoundsAreInclusiveAndEachEmptyTextOpensOneSide) {
    struct Case {
        const char* start;
        const char* end;
        int b2b;
        int itcLines;
    };
    // Set-up puts one B2B row on 31 March, and two B2B rows and both purchase lines on 1 April. A
    // start of 2026-04-02 lies just past the last document and must give nothing.
    const QList<Case> cases{
        {"", "", 3, 2},           {"2026-03-31", "2026-03-31", 1, 0}, {"2026-04-01", "", 2, 2},
        {"", "2026-03-31", 1, 0}, {"2026-04-02", "", 0, 0},
    };
    for (const Case& c : cases) {
        const QString start = QString::fromUtf8(c.start);
        const QString end = QString::fromUtf8(c.end);
        EXPECT_EQ(repository.getB2bSalesReport(start, end).size(), c.b2b) << c.start << ".." << c.end;
        EXPECT_EQ(repository.getPurchaseItcReport(start, end).size(), c.itcLines) << c.start << ".." << c.end;
    }
}

// Different reports over one set of documents must reach one total. Sales of 341 + 118 + 564 =
// 1023 less the note's 118 give 905 taxable; the tax is 143.19 - 21.24 = 121.95.
TEST_F(GstReportRepositoryTest, SaleLineReportsAndTheSummaryAgreeOnTheOutwardValue) {
    const double salesTaxable = walkIn.taxableAmount + intra.taxableAmount + inter.taxableAmount;
    const double salesTax = walkIn.taxAmount + intra.taxAmount + inter.taxAmount;

    // B2C is net of the walk-in's credit note (one unit of tea back), which the credit notes leave out.
    const QList<B2cSalesReportRow> b2c = repository.getB2cSalesReport(QString(), QString());
    ASSERT_EQ(b2c.size(), 2); // the walk-in's two rates
    EXPECT_EQ(b2c[0].supplyType, QStringLiteral("INTRA_STATE"));
    EXPECT_DOUBLE_EQ(b2c[0].gstRate, 5);
    EXPECT_DOUBLE_EQ(b2c[1].gstRate, 18);
    // The credit note lowers the group's value but not its invoice count: 236 - 118 = 118, still
    // from one invoice.
    EXPECT_EQ(b2c[1].invoiceCount, 1);
    EXPECT_DOUBLE_EQ(b2c[1].grossAmount, 118);
    EXPECT_DOUBLE_EQ(b2c[1].taxableValue, 118);
    EXPECT_TRUE(repository.getCreditNoteReport(QString(), QString()).isEmpty());
    // B2C gives 105 + 118 = 223 and B2B 118 + 210 + 354 = 682, together 905. A note both netted in
    // B2C and listed separately would be taken off twice.
    double gstr1Taxable = b2c[0].taxableValue + b2c[1].taxableValue;
    for (const B2bSalesReportRow& row : repository.getB2bSalesReport(QString(), QString()))
        gstr1Taxable += row.taxableAmount;
    EXPECT_NEAR(gstr1Taxable, salesTaxable - note.baseAmount, kCents);

    const QList<HsnSummaryReportRow> hsn = repository.getHsnSummaryReport(QString(), QString());
    const QList<GstRateWiseSummaryRow> rates = repository.getGstRateWiseSummary(QString(), QString());
    ASSERT_EQ(rates.size(), 2);
    EXPECT_DOUBLE_EQ(rates[0].gstRate, 5);
    EXPECT_DOUBLE_EQ(rates[1].gstRate, 18);
    double hsnTaxable = 0, hsnQuantity = 0, rateTaxable = 0, rateTax = 0;
    for (const HsnSummaryReportRow& row : hsn) {
        hsnTaxable += row.taxableValue;
        hsnQuantity += row.totalQuantity;
    }
    for (const GstRateWiseSummaryRow& row : rates) {
        rateTaxable += row.taxableValue;
        rateTax += row.totalTax;
        // Total tax includes cess, so the four heads together have to make it up.
        EXPECT_NEAR(row.totalTax, row.cgstAmount + row.sgstAmount + row.igstAmount + row.cessAmount, kCents);
    }
    // Both summaries are net of the credit note (one unit of tea back), as the GST summary is.
    EXPECT_DOUBLE_EQ(hsnQuantity, 8);
    EXPECT_NEAR(hsnTaxable, salesTaxable - note.baseAmount, kCents);
    EXPECT_NEAR(rateTaxable, salesTaxable - note.baseAmount, kCents);
    EXPECT_NEAR(rateTax, salesTax - note.taxAmount, kCents);

    const GstSummaryData summary = repository.getGstSummaryData(QString(), QString());
    EXPECT_NEAR(summary.outwardTaxableValue, salesTaxable - note.baseAmount, kCents);
    EXPECT_NEAR(summary.totalOutputTax, salesTax - note.taxAmount, kCents);
    // Of the three sales only the inter-state one carries IGST, and the note is against a
    // same-state sale, so nothing is deducted here.
    EXPECT_NEAR(summary.outputIgst, inter.igstAmount, kCents);
}

// Credit notes as GSTR-1 lists them: a row per note and rate, registered buyers' notes first. The
// walk-in's note on a small invoice is netted in B2C instead.
TEST_F(GstReportRepositoryTest, CreditNotesAreListedRateByRateRegisteredBuyersFirst) {
    // The return is dated 1 April like its sale, which the period checks at the end of the test
    // rely on.
    const SalesReturn back = ReturnFixture::returnWhole(inter);
    const QList<CreditNoteReportRow> rows = repository.getCreditNoteReport(QString(), QString());
    ASSERT_EQ(rows.size(), 2);
    const QList<double> rates{5, 18};
    for (int i = 0; i < rows.size(); ++i)
        EXPECT_DOUBLE_EQ(rows[i].gstRate, rates[i]);
    for (const CreditNoteReportRow& row : rows.mid(0, 2)) {
        EXPECT_EQ(row.customerGstin, inter.customerGstin);
        EXPECT_EQ(row.originalInvoiceNumber, inter.invoiceNumber);
        EXPECT_EQ(row.customerName, QStringLiteral("Mehta Traders"));
        // Like an invoice value in the B2B list, the note's full value repeats on both of its rate
        // rows.
        EXPECT_DOUBLE_EQ(row.noteValue, back.totalAmount);
        EXPECT_DOUBLE_EQ(row.cgstAmount, 0);
    }
    // 2 x 105 at 5 % and 3 x 118 at 18 %, to another state, all back.
    EXPECT_DOUBLE_EQ(rows[0].taxableValue, 210);
    EXPECT_DOUBLE_EQ(rows[0].igstAmount, 10.5);
    EXPECT_DOUBLE_EQ(rows[1].taxableValue, 354);
    EXPECT_DOUBLE_EQ(rows[1].igstAmount, 63.72);

    // A note whose own GSTIN is blank takes its sale's; a removed note or line leaves the list.
    auto db = AppDatabase::instance().database();
    db->execute(QStringLiteral("UPDATE sales_returns SET customer_gstin = '  ' WHERE id = ?"), {*back.id});
    EXPECT_EQ(repository.getCreditNoteReport(QString(), QString()).first().customerGstin,
              inter.customerGstin);
    db->execute(QStringLiteral("UPDATE sales_return_items SET deleted_at = 1 WHERE sales_return_id = ? AND "
                               "product_id = ?"),
                {*back.id, *rice.id});
    // Only the 18 % row is left. The later checks count on this removal.
    EXPECT_EQ(repository.getCreditNoteReport(QString(), QString()).size(), 1);
    EXPECT_EQ(repository.getCreditNoteReport(QString(), QStringLiteral("2026-04-01")).size(), 1);
    EXPECT_TRUE(repository.getCreditNoteReport(QStringLiteral("2026-04-02"), QString()).isEmpty());
    db->execute(QStringLiteral("UPDATE sales_returns SET deleted_at = 1 WHERE id = ?"), {*back.id});
    // Deleting the note's header is enough: its 18 % line is still stored as live but no longer
    // listed.
    EXPECT_TRUE(repository.getCreditNoteReport(QString(), QString()).isEmpty());
}

// A credit note in a period without sales of its group still lowers the HSN and rate-wise summaries:
// the group shows negative.
TEST_F(GstReportRepositoryTest, AGroupOnlyCreditedInThePeriodShowsNegative) {
    // A day of its own, without sales and apart from the set-up note of 1 April, so the single
    // return is all that the period holds.
    clock.setNow(QDateTime(QDate(2026, 4, 5), QTime(9, 0)));
    ReturnFixture::returnLine(inter, 1, 1);
    const QString day = QStringLiteral("2026-04-05");
    const QList<HsnSummaryReportRow> hsn = repository.getHsnSummaryReport(day, day);
    ASSERT_EQ(hsn.size(), 1);
    // A product without an HSN code is grouped under the text N/A.
    EXPECT_EQ(hsn[0].hsnCode, rice.hsnCode.value_or(QStringLiteral("N/A")));
    EXPECT_DOUBLE_EQ(hsn[0].totalQuantity, -1);
    EXPECT_DOUBLE_EQ(hsn[0].taxableValue, -105);
    EXPECT_DOUBLE_EQ(hsn[0].igstAmount, -5.25);
    const QList<GstRateWiseSummaryRow> rates = repository.getGstRateWiseSummary(day, day);
    ASSERT_EQ(rates.size(), 1);
    EXPECT_DOUBLE_EQ(rates[0].gstRate, 5);
    EXPECT_DOUBLE_EQ(rates[0].totalTax, -5.25);
    EXPECT_DOUBLE_EQ(rates[0].totalValue, -110.25);
}

// Checks the purchase lines one by one, then compares the liability summary with their sums. The
// taxable value covers both lines, the credit only the eligible one.
TEST_F(GstReportRepositoryTest, OnlyEligiblePurchaseLinesCarryCreditButAllCountInTheTaxableValue) {
    const QList<PurchaseItcReportRow> lines = repository.getPurchaseItcReport(QString(), QString());
    ASSERT_EQ(lines.size(), 2);
    double eligible = 0, taxable = 0, barredCgst = 0, barredSgst = 0;
    for (const PurchaseItcReportRow& line : lines) {
        EXPECT_EQ(line.supplierName, QStringLiteral("Gupta Traders"));
        EXPECT_EQ(line.invoiceNumber, QStringLiteral("GT-001"));
        taxable += line.taxableValue;
        eligible += line.totalEligibleItc;
        // Eligibility is optional on a row. One without it is held to the rules for an eligible
        // line, in the other branch.
        if (line.itcEligibility && line.itcEligibility->toUpper() == QStringLiteral("INELIGIBLE")) {
            EXPECT_DOUBLE_EQ(line.totalEligibleItc, 0);
            barredCgst += line.cgstAmount;
            barredSgst += line.sgstAmount;
        } else {
            EXPECT_GT(line.eligibleCgst, 0);
            EXPECT_DOUBLE_EQ(line.eligibleCgst, line.cgstAmount);
            // The supplier is in the shop's own state, so the credit consists of CGST and SGST
            // alone.
            EXPECT_NEAR(line.totalEligibleItc, line.cgstAmount + line.sgstAmount, kCents);
        }
    }
    EXPECT_GT(eligible, 0);
    const GstTaxLiabilitySummary liability = repository.getTaxLiabilitySummary(QString(), QString());
    EXPECT_NEAR(liability.itcTaxableValue, taxable, kCents);
    EXPECT_NEAR(liability.totalItc, eligible, kCents);
    // Credit is either used against output tax or carried forward: the two parts must add up to
    // the total, with none lost or counted twice.
    EXPECT_NEAR(liability.totalPaidViaItc + liability.totalClosingItc, liability.totalItc, kCents);
    // The barred line's tax is reported as ineligible credit, head by head, and never set off.
    EXPECT_GT(barredCgst, 0);
    EXPECT_NEAR(liability.ineligibleItcCgst, barredCgst, kCents);
    EXPECT_NEAR(liability.ineligibleItcSgst, barredSgst, kCents);
    EXPECT_DOUBLE_EQ(liability.ineligibleItcIgst, 0);
    EXPECT_NEAR(liability.totalIneligibleItc, barredCgst + barredSgst, kCents);
}

// The heads of a sale are its lines' sums: the header's own amounts play no part.
TEST_F(GstReportRepositoryTest, OutputTaxIsTakenAsStoredOrReSplitWhenTheHeadsDisagree) {
    struct Case {
        // The first five amounts are the sale's totals to be stored on its lines; the three
        // starting with out are the heads the summary must report. The tax includes the cess.
        const char* name;
        const char* supplyType;
        double cgst, sgst, igst, tax, cess;
        double outCgst, outSgst, outIgst;
    };
    // Heads 0.01 apart are kept as stored, while 0.05 apart leads to a new split. Then the tax
    // without cess is halved and CGST takes the odd cent: 18.05 gives 9.03 and 9.02. With tax 10
    // and cess 1, 9 is left, which is 4.50 each or 9.00 IGST. The supply type is matched in either
    // letter case.
    const QList<Case> cases{
        {"close enough", "INTRA_STATE", 9.00, 9.01, 0, 19.01, 0, 9.00, 9.01, 0},
        {"re-split", "INTRA_STATE", 9.00, 9.05, 0, 18.05, 0, 9.03, 9.02, 0},
        {"heads from the tax", "intra_state", 0, 0, 0, 10, 1, 4.50, 4.50, 0},
        {"inter-state from the tax", "INTER_STATE", 0, 0, 0, 10, 1, 0, 0, 9.00},
        {"odd cents", "INTRA_STATE", 0.05, 0, 0, 0.05, 0, 0.03, 0.02, 0},
    };
    db->execute(QStringLiteral("UPDATE sales_returns SET deleted_at = 1"));
    const QList<SaleItem> lines = ReturnFixture::itemsOf(walkIn);
    ASSERT_EQ(lines.size(), 2);
    for (const Case& c : cases) {
        // Every sale is removed and the walk-in's then restored, so its amounts alone make up the
        // output tax.
        db->execute(QStringLiteral("UPDATE sales SET deleted_at = 1"));
        // The 99s are decoys: a summary that read the header's amounts would miss the expected
        // values by far.
        db->execute(QStringLiteral("UPDATE sales SET deleted_at = NULL, supply_type = ?, cgst_amount = 99, "
                                   "sgst_amount = 99, igst_amount = 99, tax_amount = 99, cess_amount = 99 "
                                   "WHERE id = ?"),
                    {c.supplyType, *walkIn.id});
        // The case's amounts split over the sale's two lines.
        db->execute(QStringLiteral("UPDATE sale_items SET cgst_amount = ?, sgst_amount = ?, igst_amount = ?, "
                                   "tax_amount = ?, cess_amount = ? WHERE id = ?"),
                    {c.cgst, 0.0, c.igst, c.tax - c.cess, 0.0, *lines[0].id});
        db->execute(QStringLiteral("UPDATE sale_items SET cgst_amount = 0, sgst_amount = ?, igst_amount = 0, "
                                   "tax_amount = ?, cess_amount = ? WHERE id = ?"),
                    {c.sgst, c.cess, c.cess, *lines[1].id});
        // Read while the day is stale (summed from its lines), then from its summary.
        for (const bool summed : {false, true}) {
            if (summed)
                DerivedTables::refreshSaleDays(*db);
            const GstTaxLiabilitySummary s =
                repository.getTaxLiabilitySummary(QString(), QStringLiteral("2026-03-31"));
            EXPECT_NEAR(s.outputCgst, c.outCgst, 1e-9) << c.name << summed;
            EXPECT_NEAR(s.outputSgst, c.outSgst, 1e-9) << c.name << summed;
            EXPECT_NEAR(s.outputIgst, c.outIgst, 1e-9) << c.name << summed;
        }
    }
}

// The period runs from March to April while the year label names only 2026-27. All three invoices
// are expected, so the label must not cut off the two from March.
TEST_F(GstReportRepositoryTest, DocumentsIssuedCountsOutwardDocumentsOverAPeriodAcrossTheYearEnd) {
    const QList<GstDocumentSummaryRow> rows = repository.getGstDocumentSummary(
        QStringLiteral("2026-03-01"), QStringLiteral("2026-27"), QStringLiteral("2026-04-30"));
    ASSERT_EQ(rows.size(), 2); // no purchase bill among them
    // Read from the document register, credit notes come before tax invoices; the test after this
    // one expects the reverse order when sales and notes are counted directly.
    EXPECT_EQ(rows[0].documentType, QStringLiteral("CREDIT_NOTE"));
    EXPECT_EQ(rows[0].totalIssued, 1);
    EXPECT_EQ(rows[1].documentType, QStringLiteral("TAX_INVOICE"));
    EXPECT_EQ(rows[1].totalIssued, 3);
    EXPECT_EQ(rows[1].fromNumber, walkIn.invoiceNumber);
    EXPECT_EQ(rows[1].toNumber, inter.invoiceNumber);
    EXPECT_EQ(rows[1].netIssued(), 3);

    // Within one year the label narrows the count.
    const QList<GstDocumentSummaryRow> april =
        repository.getGstDocumentSummary(QString(), QStringLiteral("2026-27"), QString());
    // Only 1 April falls in 2026-27: the credit note, and the inter-state sale as the one invoice.
    ASSERT_EQ(april.size(), 2);
    EXPECT_EQ(april[1].totalIssued, 1);
}

TEST_F(GstReportRepositoryTest, WithoutDocumentRowsTheSalesAndCreditNotesAreCounted) {
    // Purchase documents are left in the register, so the switch to counting sales and notes has
    // to depend on outward documents being absent, not on the table being empty.
    db->execute(QStringLiteral("DELETE FROM gst_documents WHERE source_table != 'purchases'"));
    const QList<GstDocumentSummaryRow> rows =
        repository.getGstDocumentSummary(QString(), QString(), QString());
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].documentType, QStringLiteral("TAX_INVOICE"));
    EXPECT_EQ(rows[0].series, seriesOf("INV"));
    EXPECT_EQ(rows[0].totalIssued, 3);
    EXPECT_EQ(rows[1].documentType, QStringLiteral("CREDIT_NOTE"));
    EXPECT_EQ(rows[1].series, seriesOf("CN"));
    EXPECT_EQ(rows[1].fromNumber, note.returnNumber);
    // A period without documents gives no rows at all, not rows with a count of zero.
    EXPECT_TRUE(
        repository.getGstDocumentSummary(QStringLiteral("2027-01-01"), QString(), QString()).isEmpty());
}

// Each till of the shop numbers in a series of its own, and older numbers form one series of the bare
// prefix: the report gives every series its own first and last number, from the register or, when
// the register is empty, from the invoices themselves.
TEST_F(GstReportRepositoryTest, DocumentsIssuedListsEachSeriesWithItsFirstAndLastNumber) {
    // Picks a series that can't be the one this till uses, or the added invoices would merge into
    // the till's own range.
    const QString other = seriesOf("INV") == QLatin1String("INV-ABC") ? "INV-ABD" : "INV-ABC";
    // Two numbers from another till and one in the older dated form. The date part isn't part of
    // the series: INV-20260330-0001 belongs to INV.
    const QList<QPair<QString, QString>> pulled{
        {other, other + "-0000001"}, {other, other + "-0000002"}, {"INV", "INV-20260330-0001"}};
    for (int i = 0; i < pulled.size(); ++i) {
        // These sales have no lines and zero amounts, as only their numbers and dates matter for
        // this report.
        db->execute(
            QStringLiteral("INSERT INTO sales (id, invoice_number, sale_date, total_amount, base_amount, "
                           "tax_amount) VALUES (?, ?, '2026-03-30', 0, 0, 0)"),
            {QStringLiteral("PULLED%1").arg(i), pulled[i].second});
        db->execute(
            QStringLiteral("INSERT INTO gst_documents (id, document_type, document_number, document_date, "
                           "financial_year, series, status, source_table, source_id) VALUES (?, "
                           "'TAX_INVOICE', ?, '2026-03-30', '2025-26', ?, 'ACTIVE', 'sales', ?)"),
            {QStringLiteral("D%1").arg(i), pulled[i].second, pulled[i].first,
             QStringLiteral("PULLED%1").arg(i)});
    }
    // A series with a single document has the same first and last number. Keying by series keeps
    // the comparison independent of the order of the rows.
    const QMap<QString, QStringList> expected{{"INV", {"INV-20260330-0001", "INV-20260330-0001"}},
                                              {other, {other + "-0000001", other + "-0000002"}},
                                              {seriesOf("INV"), {walkIn.invoiceNumber, inter.invoiceNumber}}};
    // The register has to be tried first, since emptying it can't be undone within the test. On
    // the second pass each series must be worked out from the invoice number itself.
    for (const bool fromRegister : {true, false}) {
        if (!fromRegister)
            db->execute(QStringLiteral("DELETE FROM gst_documents"));
        QMap<QString, QStringList> invoices;
        for (const GstDocumentSummaryRow& row :
             repository.getGstDocumentSummary(QString(), QString(), QString()))
            if (row.documentType == QLatin1String("TAX_INVOICE"))
                invoices.insert(row.series, {row.fromNumber, row.toNumber});
        EXPECT_EQ(invoices, expected) << (fromRegister ? "register" : "invoices");
    }
}
