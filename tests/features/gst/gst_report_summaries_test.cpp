/*
 * Fills a database with sales, purchases and credit notes, writes to it step by step, and after
 * each step compares six GST reports with what GstReportReference works out over the same
 * connection. Each comparison runs twice over five periods: on the state the write left, then
 * after DerivedTables::refreshSaleDays. The other tests drop, replace or alter derived database
 * objects, close the database and open it again, and learn from the progress handler,
 * sqlite_master and the stored sums what the opening made anew. Steps within a test build on each
 * other, so their order matters.
 */
#include "core/database/app_database.h"
#include "core/database/derived_tables.h"
#include "core/database/sql_connection.h"
#include "features/gst/data/gst_report_repository.h"
#include "features/sync/services/sync_merge_engine.h"
#include "support/gst_report_reference.h"
#include "support/platform_fixture.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <tuple>

// The grouped GST tables read per-day summaries kept by triggers, and the B2B and liability readers
// read by position. Every section must come out exactly as the straight queries over the lines give
// it, after each kind of write a shop's file sees.
namespace {
// Indexed by product number modulo 4, for the products and for their sale lines alike: P0 and P4
// sell at 5, P1 and P5 at 12, P2 at 18 and P3 at 28.
const double kRates[] = {5, 12, 18, 28};

// ISO text sorts in date order. Day 0 is 2025-04-01, and numbers past the end of the month run on:
// day(40) is 2025-05-11.
QString day(int d) {
    return QDate(2025, 4, 1).addDays(d).toString(Qt::ISODate);
}

// Holds the data and the comparisons the tests share. Each expectSame helper takes a period, asks
// the repository and the reference for one section and compares the two;
// expectSameAsStraightQueries runs them all. Amounts are compared by plain equality with no
// tolerance, so both sides must add and round alike: a difference in the last bit of a sum fails.
class GstReportSummariesTest : public PlatformFixture {
protected:
    // The order follows the references between rows: products before the sale lines that name
    // them, and sales before the credit notes, which point at S0 to S2 and their first lines.
    void SetUp() override {
        PlatformFixture::SetUp();
        db = AppDatabase::instance().database();
        // Odd products have a unit and even ones have none. HSN codes follow p % 3, so P0 and P3
        // share 100 while selling at 5 and 28, and P5 has no code.
        for (int p = 0; p < 6; ++p)
            db->execute(QStringLiteral("INSERT INTO products (id, name, sku, unit, hsn_code, gst_rate) "
                                       "VALUES (?, ?, ?, ?, ?, ?)"),
                        {QStringLiteral("P%1").arg(p), QStringLiteral("Product %1").arg(p),
                         QStringLiteral("SKU%1").arg(p), p % 2 ? SqlValue("KGS") : SqlValue(),
                         p == 5 ? SqlValue() : SqlValue(QStringLiteral("10%1").arg(p % 3)), kRates[p % 4]});
        // s % 10 puts four sales on each of days 0 to 9; S3, S13, S23 and S33 fall on day 3. The
        // progress counts expected when a file is opened rest on there being exactly ten such
        // days.
        for (int s = 0; s < 40; ++s)
            addSale(QStringLiteral("S%1").arg(s), day(s % 10), s);
        addPurchasesAndReturns();
    }

    // Bills of both supply types with eligible, lower-case, partial and barred credit, and credit
    // notes: the liability's other two readers.
    void addPurchasesAndReturns() {
        db->execute(QStringLiteral("INSERT INTO suppliers (id, name, phone) VALUES ('U1', 'Gupta', '98')"));
        const SqlValue eligibility[] = {SqlValue("ELIGIBLE"), SqlValue("eligible"), SqlValue("PARTIAL"),
                                        SqlValue("INELIGIBLE")};
        // The bills fall on days 0, 2, 4, 6, 8 and 10 and are inter-state when b is odd. The last
        // one lies on a day without any sale in the fixture, so purchases reach a date that the
        // sales do not.
        for (int b = 0; b < 6; ++b) {
            const QString id = QStringLiteral("B%1").arg(b);
            db->execute(
                QStringLiteral("INSERT INTO purchases (id, supplier_id, invoice_number, purchase_date, "
                               "supply_type, total_amount, base_amount, tax_amount) "
                               "VALUES (?, 'U1', ?, ?, ?, 118, 100, 18)"),
                {id, QStringLiteral("PUR-") + id, day(b * 2), b % 2 ? "INTER_STATE" : "INTRA_STATE"});
            // (b + k) % 4 moves the eligibility along by one per bill: B0 gets ELIGIBLE and
            // eligible, B2 gets PARTIAL and INELIGIBLE. Only the first line of a bill has credit
            // amounts other than zero, and on an intra-state bill its 4.5 differs from the 4.51 of
            // tax charged, so a figure read from the wrong column shows.
            for (int k = 0; k < 2; ++k)
                db->execute(
                    QStringLiteral(
                        "INSERT INTO purchase_items (id, purchase_id, product_id, quantity, "
                        "unit_price, subtotal, taxable_value, cgst_amount, sgst_amount, "
                        "igst_amount, cess_amount, tax_amount, itc_eligibility, "
                        "itc_cgst_amount, itc_sgst_amount, itc_igst_amount) "
                        "VALUES (?, ?, 'P1', 1, 50.05, 50.05, 50.05, ?, ?, ?, 0.11, 9.02, ?, ?, ?, ?)"),
                    {QStringLiteral("%1-%2").arg(id).arg(k), id, b % 2 ? 0.0 : 4.51, b % 2 ? 0.0 : 4.51,
                     b % 2 ? 9.02 : 0.0, eligibility[(b + k) % 4], k ? SqlValue(0.0) : SqlValue(4.5),
                     k ? SqlValue(0.0) : SqlValue(4.5), k ? SqlValue(0.0) : SqlValue(b % 2 ? 9.0 : 0.0)});
        }
        // Credit notes R0 to R2 belong to sales S0 to S2 and fall on days 0, 3 and 6. R1 alone is
        // inter-state, with 3.64 of IGST in place of 1.82 twice; either way a note comes to 20.2 +
        // 3.64 = 23.84.
        for (int r = 0; r < 3; ++r)
            db->execute(QStringLiteral("INSERT INTO sales_returns (id, sale_id, return_number, return_date, "
                                       "supply_type, taxable_amount, cgst_amount, sgst_amount, igst_amount, "
                                       "total_amount, base_amount, tax_amount) "
                                       "VALUES (?, ?, ?, ?, ?, 20.2, ?, ?, ?, 23.84, 20.2, 3.64)"),
                        {QStringLiteral("R%1").arg(r), QStringLiteral("S%1").arg(r),
                         QStringLiteral("RET-%1").arg(r), day(3 * r), r == 1 ? "INTER_STATE" : "INTRA_STATE",
                         r == 1 ? 0.0 : 1.82, r == 1 ? 0.0 : 1.82, r == 1 ? 3.64 : 0.0});
        // Each note has a single line that repeats the amounts of its head, so summing heads and
        // summing lines give the same figures.
        for (int r = 0; r < 3; ++r)
            db->execute(
                QStringLiteral("INSERT INTO sales_return_items (id, sales_return_id, sale_item_id, "
                               "product_id, quantity, unit_price, subtotal, taxable_value, gst_rate, "
                               "cgst_amount, sgst_amount, igst_amount, tax_amount, total_amount) "
                               "VALUES (?, ?, ?, 'P2', 1, 20.2, 20.2, 20.2, 18, ?, ?, ?, 3.64, 23.84)"),
                {QStringLiteral("R%1-0").arg(r), QStringLiteral("R%1").arg(r), QStringLiteral("S%1-0").arg(r),
                 r == 1 ? 0.0 : 1.82, r == 1 ? 0.0 : 1.82, r == 1 ? 3.64 : 0.0});
    }

    // Registered buyers, blank and missing GSTINs, both supply types, a missing place of supply,
    // lines without their own HSN code, and amounts with odd paise.
    void addSale(const QString& id, const QString& date, int s) {
        const bool inter = s % 4 == 0;
        // The order of the two tests counts: multiples of 3 get a GSTIN first, so S21 is
        // registered, and only S7, S14, S28 and S35 are left with two spaces. A blank is neither
        // NULL nor a number, and both sides have to treat it alike.
        const SqlValue gstin = s % 3 == 0   ? SqlValue(QStringLiteral("27AAAPL%1C1ZV").arg(1000 + s))
                               : s % 7 == 0 ? SqlValue(QStringLiteral("  "))
                                            : SqlValue();
        // Every fifth sale has no place of supply. S0 and S20 are inter-state as well, so a
        // missing place occurs with both supply types.
        const SqlValue place = s % 5 == 0 ? SqlValue() : SqlValue(inter ? "Karnataka" : "Maharashtra");
        double taxable = 0;
        double tax = 0;
        QList<QList<SqlValue>> lines;
        // One to three lines by s % 3. The registered sales are the multiples of 3, so each of
        // them has one line until a test gives S1, which has two, a GSTIN.
        for (int k = 0; k < 1 + s % 3; ++k) {
            // The line number moves product and quantity along together: S5 sells P5, P0 and P1 in
            // quantities 2, 3 and 4.
            const int p = (s + k) % 6;
            const double quantity = 1 + (s + k) % 4;
            const double price = 10.15 + p * 3.33;
            // Nothing is rounded. S5-0 is 2 x 26.80 = 53.60 at 12 %, which gives a tax of 6.432,
            // halved into 3.216 of CGST and 3.216 of SGST. With such fractions of a paisa,
            // rounding each part and rounding the sum can give different results.
            const double value = quantity * price;
            const double lineTax = value * kRates[p % 4] / 100;
            taxable += value;
            tax += lineTax;
            // The values follow the column order of the sale_items INSERT below. The second line
            // of a sale has no HSN code of its own; where it sells P5, as S4-1 does, the product
            // has none either.
            lines.append({QStringLiteral("%1-%2").arg(id).arg(k), id, QStringLiteral("P%1").arg(p), quantity,
                          price, value, k == 1 ? SqlValue() : SqlValue(QStringLiteral("HS%1").arg(p % 4)),
                          value, kRates[p % 4], inter ? 0.0 : lineTax / 2, inter ? 0.0 : lineTax / 2,
                          inter ? lineTax : 0.0, p == 3 ? 0.07 : 0.0, lineTax, value + lineTax});
        }
        // The head needs the totals of its lines but goes in before them, which is why the lines
        // are gathered in a list first and written afterwards.
        db->execute(QStringLiteral("INSERT INTO sales (id, invoice_number, sale_date, supply_type, "
                                   "place_of_supply_state_name, customer_gstin, taxable_amount, cgst_amount, "
                                   "sgst_amount, igst_amount, total_amount, base_amount, tax_amount) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {id, QStringLiteral("INV-") + id, date, inter ? "INTER_STATE" : "INTRA_STATE", place,
                     gstin, taxable, inter ? 0.0 : tax / 2, inter ? 0.0 : tax / 2, inter ? tax : 0.0,
                     taxable + tax, taxable, tax});
        for (const QList<SqlValue>& line : lines)
            db->execute(
                QStringLiteral(
                    "INSERT INTO sale_items (id, sale_id, product_id, quantity, unit_price, subtotal, "
                    "hsn_code, taxable_value, gst_rate, cgst_amount, sgst_amount, igst_amount, "
                    "cess_amount, tax_amount, total_amount) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                line);
    }

    // Runs six sections over five periods in two passes, 60 comparisons a call, with `after`
    // naming the step in the trace of a failure. It also changes the database: the second pass
    // stores the sums, so the next step starts from refreshed summaries and its own writes are
    // what makes days stale again.
    void expectSameAsStraightQueries(const char* after) {
        SCOPED_TRACE(after);
        // The whole span, a range, a single day, and ranges with one side open. Day 5 stands alone
        // between a range that ends on day 4 and one that starts on day 6, so a sale counted on a
        // neighbouring day shows up.
        const QList<QPair<QString, QString>> periods{{QString(), QString()},
                                                     {day(3), day(7)},
                                                     {day(5), day(5)},
                                                     {QString(), day(4)},
                                                     {day(6), QString()}};
        // A read sums the days a write left stale from their lines, as it finds them; the window's
        // refresh then stores those sums, which a read takes from then on.
        for (const bool refreshed : {false, true}) {
            SCOPED_TRACE(refreshed ? "summaries refreshed" : "days left stale");
            // The stale pass has to come first. The refresh is not undone, so after it there would
            // be no stale days left to read.
            if (refreshed)
                DerivedTables::refreshSaleDays(*db);
            for (const auto& [start, end] : periods) {
                SCOPED_TRACE((start + QStringLiteral(" to ") + end).toStdString());
                expectSameB2b(start, end);
                expectSameB2c(start, end);
                expectSameB2cLarge(start, end);
                expectSameHsn(start, end);
                expectSameRates(start, end);
                expectSameLiability(start, end);
            }
        }
    }

    // Rows are compared by position without sorting, so their order is part of the check. The
    // fatal size assertion returns from this helper alone, before the loop could index past the
    // shorter list; the remaining sections are still compared.
    void expectSameB2b(const QString& start, const QString& end) {
        const auto actual = repository.getB2bSalesReport(start, end);
        const auto expected = GstReportReference::b2b(*db, start, end);
        ASSERT_EQ(actual.size(), expected.size());
        for (int i = 0; i < actual.size(); ++i) {
            const auto& a = actual[i];
            const auto& e = expected[i];
            EXPECT_EQ(std::tie(a.invoiceNumber, a.saleDate, a.customerGstin, a.customerName,
                               a.placeOfSupplyStateName),
                      std::tie(e.invoiceNumber, e.saleDate, e.customerGstin, e.customerName,
                               e.placeOfSupplyStateName));
            EXPECT_EQ(std::tie(a.invoiceValue, a.taxableAmount, a.gstRate, a.cgstAmount, a.sgstAmount,
                               a.igstAmount, a.cessAmount),
                      std::tie(e.invoiceValue, e.taxableAmount, e.gstRate, e.cgstAmount, e.sgstAmount,
                               e.igstAmount, e.cessAmount));
        }
    }

    // Bills written by the fixture come to a few hundred rupees at most, so this compares empty
    // lists until a step sets total_amount to 150000. That step asserts which invoices are listed,
    // since two empty lists would also be equal.
    void expectSameB2cLarge(const QString& start, const QString& end) {
        const auto actual = repository.getB2cLargeReport(start, end);
        const auto expected = GstReportReference::b2cLarge(*db, start, end);
        ASSERT_EQ(actual.size(), expected.size());
        for (int i = 0; i < actual.size(); ++i) {
            const auto& a = actual[i];
            const auto& e = expected[i];
            EXPECT_EQ(std::tie(a.invoiceNumber, a.saleDate, a.placeOfSupplyStateName),
                      std::tie(e.invoiceNumber, e.saleDate, e.placeOfSupplyStateName));
            EXPECT_EQ(std::tie(a.invoiceValue, a.gstRate, a.taxableValue, a.igstAmount, a.cessAmount),
                      std::tie(e.invoiceValue, e.gstRate, e.taxableValue, e.igstAmount, e.cessAmount));
        }
    }

    // Groups that tie on the sort columns come in no set order: both sides are put in full key order.
    void expectSameB2c(const QString& start, const QString& end) {
        auto actual = repository.getB2cSalesReport(start, end);
        auto expected = GstReportReference::b2c(*db, start, end);
        // The last part keeps a missing place apart from an empty one, which value_or turns into
        // the same text. The tuple holds copies because value_or returns a temporary, which
        // std::tie cannot bind to.
        const auto key = [](const B2cSalesReportRow& r) {
            return std::make_tuple(r.supplyType, r.gstRate, r.placeOfSupplyStateName.value_or(QString()),
                                   r.placeOfSupplyStateName.has_value());
        };
        const auto byKey = [&](const B2cSalesReportRow& a, const B2cSalesReportRow& b) {
            return key(a) < key(b);
        };
        std::sort(actual.begin(), actual.end(), byKey);
        std::sort(expected.begin(), expected.end(), byKey);
        ASSERT_EQ(actual.size(), expected.size());
        for (int i = 0; i < actual.size(); ++i) {
            const auto& a = actual[i];
            const auto& e = expected[i];
            EXPECT_EQ(key(a), key(e));
            EXPECT_EQ(a.invoiceCount, e.invoiceCount);
            EXPECT_EQ(std::tie(a.grossAmount, a.taxableValue, a.cgstAmount, a.sgstAmount, a.igstAmount,
                               a.cessAmount, a.totalValue),
                      std::tie(e.grossAmount, e.taxableValue, e.cgstAmount, e.sgstAmount, e.igstAmount,
                               e.cessAmount, e.totalValue));
        }
    }

    // Sorted by code and rate together, since a code alone does not name a group: products P0 and
    // P3 share code 100 but sell at 5 and 28.
    void expectSameHsn(const QString& start, const QString& end) {
        auto actual = repository.getHsnSummaryReport(start, end);
        auto expected = GstReportReference::hsn(*db, start, end);
        const auto byKey = [](const HsnSummaryReportRow& a, const HsnSummaryReportRow& b) {
            return std::tie(a.hsnCode, a.gstRate) < std::tie(b.hsnCode, b.gstRate);
        };
        std::sort(actual.begin(), actual.end(), byKey);
        std::sort(expected.begin(), expected.end(), byKey);
        ASSERT_EQ(actual.size(), expected.size());
        for (int i = 0; i < actual.size(); ++i) {
            const auto& a = actual[i];
            const auto& e = expected[i];
            EXPECT_EQ(std::tie(a.hsnCode, a.gstRate), std::tie(e.hsnCode, e.gstRate));
            EXPECT_EQ(std::tie(a.totalQuantity, a.taxableValue, a.cgstAmount, a.sgstAmount, a.igstAmount,
                               a.cessAmount, a.totalValue),
                      std::tie(e.totalQuantity, e.taxableValue, e.cgstAmount, e.sgstAmount, e.igstAmount,
                               e.cessAmount, e.totalValue));
        }
    }

    // Not sorted before comparing, so a rate out of place fails just as a wrong sum does.
    void expectSameRates(const QString& start, const QString& end) {
        const auto actual = repository.getGstRateWiseSummary(start, end);
        const auto expected = GstReportReference::rateWise(*db, start, end);
        ASSERT_EQ(actual.size(), expected.size());
        for (int i = 0; i < actual.size(); ++i) {
            const auto& a = actual[i];
            const auto& e = expected[i];
            EXPECT_EQ(std::tie(a.gstRate, a.taxableValue, a.cgstAmount, a.sgstAmount, a.igstAmount,
                               a.cessAmount, a.totalTax, a.totalValue),
                      std::tie(e.gstRate, e.taxableValue, e.cgstAmount, e.sgstAmount, e.igstAmount,
                               e.cessAmount, e.totalTax, e.totalValue));
        }
    }

    void expectSameLiability(const QString& start, const QString& end) {
        // Puts the whole summary into one list, so the credit set off, the cash payable and the
        // closing credit are checked along with the sums they come from. A failure prints bare
        // numbers, to be matched with the fields by this order: the sixth is itcCgst.
        const auto figures = [](const GstTaxLiabilitySummary& s) {
            return std::vector<double>{s.outputCgst,      s.outputSgst,
                                       s.outputIgst,      s.outputCess,
                                       s.totalOutputTax,  s.itcCgst,
                                       s.itcSgst,         s.itcIgst,
                                       s.itcCess,         s.totalItc,
                                       s.paidViaItcCgst,  s.paidViaItcSgst,
                                       s.paidViaItcIgst,  s.paidViaItcCess,
                                       s.totalPaidViaItc, s.cashPayableCgst,
                                       s.cashPayableSgst, s.cashPayableIgst,
                                       s.cashPayableCess, s.totalCashPayable,
                                       s.closingItcCgst,  s.closingItcSgst,
                                       s.closingItcIgst,  s.closingItcCess,
                                       s.totalClosingItc, s.outwardTaxableValue,
                                       s.itcTaxableValue, s.netCgst,
                                       s.netSgst,         s.netIgst,
                                       s.netCess,         s.netTotal};
        };
        EXPECT_EQ(figures(repository.getTaxLiabilitySummary(start, end)),
                  figures(GstReportReference::taxLiability(*db, start, end)));
    }

    // Takes finished SQL text and binds no values, so callers that look for a name write it into
    // the text themselves.
    qint64 count(const QString& sql) { return db->queryValue(sql).toInteger(); }

    // Belongs to one opening of the database. After AppDatabase::close() it has to be fetched
    // again before the next query, as the tests that reopen the file do.
    std::shared_ptr<SqlConnection> db;
    // Made once per test and kept across a closing and reopening, so the reports read afterwards
    // come through the same object as before.
    GstReportRepository repository;
};
} // namespace

TEST_F(GstReportSummariesTest, EverySectionMatchesTheStraightQueriesThroughEveryKindOfWrite) {
    // Without these two checks the comparisons could pass on empty lists.
    ASSERT_GT(repository.getB2cSalesReport(QString(), QString()).size(), 3);
    ASSERT_GT(repository.getB2bSalesReport(QString(), QString()).size(), 5);
    // Every step below writes lines of sales, so its first pass reads days left stale.
    ASSERT_GT(count(QStringLiteral("SELECT COUNT(*) FROM derived_stale_sale_days")), 0);
    expectSameAsStraightQueries("the first sales");

    // S3 is a registered sale with one line, S8 an unregistered inter-state sale with three. S5
    // and S10 lose one line each and keep the others, so a day must drop part of a sale as well as
    // a whole one.
    db->execute(QStringLiteral("UPDATE sales SET deleted_at = 1 WHERE id IN ('S3', 'S8')"));
    db->execute(QStringLiteral("UPDATE sale_items SET deleted_at = 1 WHERE id IN ('S5-1', 'S10-0')"));
    // B2-0 is the PARTIAL line that carries credit amounts. This write and the next leave the
    // sales alone and reach the liability through its purchases and credit notes.
    db->execute(QStringLiteral("UPDATE purchase_items SET deleted_at = 1 WHERE id = 'B2-0'"));
    db->execute(QStringLiteral("UPDATE sales_returns SET deleted_at = 1 WHERE id = 'R2'"));
    expectSameAsStraightQueries("soft deletes of sales and lines");
    // Only S3 and S5-1 come back. S8, S10-0, B2-0 and R2 stay deleted for the rest of the test.
    db->execute(QStringLiteral("UPDATE sales SET deleted_at = NULL WHERE id = 'S3'"));
    db->execute(QStringLiteral("UPDATE sale_items SET deleted_at = NULL WHERE id = 'S5-1'"));
    expectSameAsStraightQueries("restores");

    // S1 gains a GSTIN and becomes a registered sale with two lines at two rates, 12 and 18. S6
    // and S9 had one and lose it, to NULL and to a single space.
    db->execute(QStringLiteral("UPDATE sales SET customer_gstin = '27AAAPL9999C1ZA' WHERE id = 'S1'"));
    db->execute(QStringLiteral("UPDATE sales SET customer_gstin = NULL WHERE id = 'S6'"));
    db->execute(QStringLiteral("UPDATE sales SET customer_gstin = ' ' WHERE id = 'S9'"));
    expectSameAsStraightQueries("GSTIN added, removed and blanked");

    // S2 moves from day 2 to day 8, so the day it leaves and the day it joins both change, and
    // both have other sales. S4 moves to 2025-05-11, where no other sale lies, and so leaves the
    // periods that end on day 4 or day 7.
    db->execute(QStringLiteral("UPDATE sales SET sale_date = ? WHERE id = 'S2'"), {day(8)});
    db->execute(QStringLiteral("UPDATE sales SET sale_date = ? WHERE id = 'S4'"), {day(40)});
    expectSameAsStraightQueries("re-dated sales");

    db->execute(QStringLiteral("UPDATE sale_items SET hsn_code = 'HS9', gst_rate = 12 WHERE id = 'S7-0'"));
    // Touches neither a sale nor a line. Lines without a code of their own, such as S1-1 for P2
    // and S4-1 for P5, have only the product's code to take, and P5 had none until now.
    db->execute(QStringLiteral("UPDATE products SET hsn_code = '1099' WHERE id IN ('P2', 'P5')"));
    expectSameAsStraightQueries("changed HSN codes and a changed rate");

    // S11 is intra-state and unregistered, S12 inter-state and registered, so the missing place is
    // met both in the B2C groups and in the B2B rows.
    db->execute(
        QStringLiteral("UPDATE sales SET place_of_supply_state_name = NULL WHERE id IN ('S11', 'S12')"));
    expectSameAsStraightQueries("place of supply removed");

    // Inter-state sales to unregistered buyers whose value goes above the large-invoice limit, and one
    // that comes back under it.
    db->execute(QStringLiteral("UPDATE sales SET total_amount = 150000 WHERE id IN ('S16', 'S20')"));
    expectSameAsStraightQueries("invoice values above the limit");
    // A set, because rows carry a rate and one invoice can fill several: S16 has lines at two
    // rates and S20 at three.
    QSet<QString> largeInvoices;
    for (const B2cLargeReportRow& r : repository.getB2cLargeReport(QString(), QString()))
        largeInvoices << r.invoiceNumber;
    ASSERT_EQ(largeInvoices, (QSet<QString>{QStringLiteral("INV-S16"), QStringLiteral("INV-S20")}));
    db->execute(QStringLiteral("UPDATE sales SET total_amount = 99999 WHERE id = 'S16'"));
    expectSameAsStraightQueries("an invoice value back under the limit");

    QJsonArray sales;
    QJsonArray lines;
    for (int s = 0; s < 6; ++s) {
        const QString id = QStringLiteral("PULLED%1").arg(s);
        // Sales on days 0, 2, 4, 6, 8 and 10, the last on a day no other sale has. Odd ones are
        // inter-state, and 0 and 3 are registered, so every mix of the two occurs. CGST and SGST
        // differ by a paisa: 9.01 + 9.0 = 18.01, and 100.1 + 18.01 = 118.11.
        sales.append(QJsonObject{{"id", id},
                                 {"invoice_number", "INV-" + id},
                                 {"sale_date", day(2 * s)},
                                 {"supply_type", s % 2 ? "INTER_STATE" : "INTRA_STATE"},
                                 {"customer_gstin", s % 3 ? QJsonValue() : QJsonValue("29AAAPL4321C1Z8")},
                                 {"taxable_amount", 100.1},
                                 {"cgst_amount", s % 2 ? 0 : 9.01},
                                 {"sgst_amount", s % 2 ? 0 : 9.0},
                                 {"igst_amount", s % 2 ? 18.01 : 0},
                                 {"total_amount", 118.11},
                                 {"base_amount", 100.1},
                                 {"tax_amount", 18.01}});
        // Every line is taxed at 18 whatever its product's rate, so P0, a product at 5, shows
        // whether the rate comes from the line. The HSN code is left out too.
        lines.append(QJsonObject{{"id", id + "-0"},
                                 {"sale_id", id},
                                 {"product_id", QStringLiteral("P%1").arg(s)},
                                 {"quantity", 1},
                                 {"unit_price", 100.1},
                                 {"subtotal", 100.1},
                                 {"taxable_value", 100.1},
                                 {"gst_rate", 18},
                                 {"cgst_amount", s % 2 ? 0 : 9.01},
                                 {"sgst_amount", s % 2 ? 0 : 9.0},
                                 {"igst_amount", s % 2 ? 18.01 : 0},
                                 {"tax_amount", 18.01},
                                 {"total_amount", 118.11}});
    }
    // A pull whose page ends after the sales and before their lines, then the next page.
    SyncMergeEngine::instance().applyPullPayload(QJsonObject{{"sales", sales}}, *db, 0);
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM sales WHERE id LIKE 'PULLED%'")), 6);
    // Exactly the six pulled sales: every other sale not deleted still has a line at this point,
    // S10 among them through S10-1.
    EXPECT_EQ(repository.getLinesAwaited(QString(), QString()).sales, 6);
    expectSameAsStraightQueries("sales pulled from another device ahead of their lines");
    SyncMergeEngine::instance().applyPullPayload(QJsonObject{{"sale_items", lines}}, *db, 0);
    EXPECT_FALSE(repository.getLinesAwaited(QString(), QString()).any());
    expectSameAsStraightQueries("sales pulled from another device");

    // The lines go while their sale still exists. The line rows written here carry no date, so it
    // is the sale that tells which day they belong to.
    db->execute(QStringLiteral("DELETE FROM sale_items WHERE sale_id = 'S13'"));
    db->execute(QStringLiteral("DELETE FROM sales WHERE id = 'S13'"));
    expectSameAsStraightQueries("a sale removed outright");
}

// Drops every derived object, reopens the file, and checks that the opening makes them all and
// sums every day; a second opening must then find nothing to do.
TEST_F(GstReportSummariesTest, AFileWithoutTheSummariesIsFilledOnceOnOpeningWithProgress) {
    // As a file written before the summaries existed, or one that lost some of them.
    for (const QString& name : DerivedTables::objectNames()) {
        // DROP needs the kind of object as well as its name. The kind is empty when the object is
        // already gone, since SQLite removes a table's indexes and triggers along with the table.
        const QString type =
            db->queryValue(QStringLiteral("SELECT type FROM sqlite_master WHERE name = ?"), {name}).toText();
        if (!type.isEmpty())
            db->executeScript(QStringLiteral("DROP %1 %2").arg(type, name));
    }
    AppDatabase::instance().close();

    QList<QPair<int, int>> progress;
    // The handler has to be in place before the file is opened, because the objects are made
    // during the opening. It holds a reference to the local list, so it is cleared right
    // afterwards and no later opening can write to a list that no longer exists.
    DerivedTables::setProgressHandler([&](int done, int total) { progress.append({done, total}); });
    db = AppDatabase::instance().database();
    DerivedTables::setProgressHandler({});
    ASSERT_FALSE(progress.isEmpty());
    // Told before the first object is made: each object made and each of the 10 days summed is a step.
    const int steps = static_cast<int>(DerivedTables::objectNames().size()) + 10;
    EXPECT_EQ(progress.first(), qMakePair(0, steps));
    EXPECT_EQ(progress.last(), qMakePair(steps, steps));
    for (const QString& name : DerivedTables::objectNames())
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = '%1'").arg(name)), 1)
            << name.toStdString();
    // The fill sums the days itself, so the comparison below meets stored sums even in its first
    // pass.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM derived_stale_sale_days")), 0);
    expectSameAsStraightQueries("the fill on opening");

    // A file that has them all is not filled again, and the summaries never reach the outbox.
    AppDatabase::instance().close();
    progress.clear();
    DerivedTables::setProgressHandler([&](int done, int total) { progress.append({done, total}); });
    db = AppDatabase::instance().database();
    DerivedTables::setProgressHandler({});
    EXPECT_TRUE(progress.isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM sync_outbox WHERE table_name LIKE 'derived%'")), 0);
}

// The index exists under the right name, so looking for missing names would not find it; the
// difference lies only in its definition.
TEST_F(GstReportSummariesTest, AnObjectMadeByAnOlderDefinitionIsMadeAgainOnOpening) {
    // As a file from a release whose B2B index held only the date and number.
    db->executeScript(QStringLiteral("DROP INDEX derived_sales_b2b"));
    const QString older = QStringLiteral(
        "CREATE INDEX derived_sales_b2b ON sales(sale_date, invoice_number) WHERE deleted_at IS NULL");
    db->executeScript(older);
    AppDatabase::instance().close();

    QList<QPair<int, int>> progress;
    DerivedTables::setProgressHandler([&](int done, int total) { progress.append({done, total}); });
    db = AppDatabase::instance().database();
    DerivedTables::setProgressHandler({});
    EXPECT_FALSE(progress.isEmpty());
    // sqlite_master keeps the text of the CREATE statement, so an index left as it was would still
    // read the same as `older`.
    EXPECT_NE(db->queryValue(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'derived_sales_b2b'"))
                  .toText(),
              older);
    for (const QString& name : DerivedTables::objectNames())
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = '%1'").arg(name)), 1)
            << name.toStdString();
    expectSameAsStraightQueries("the objects made again");
}

// A file whose derived objects differ from today's has only those made again: an index is made alone
// and the day summaries keep what they hold (a summed row altered here stays altered), unless their own
// definition (their tables, the triggers that mark days stale, the statements that sum a day) differs
// from the one the file's summaries were filled by; then they are all made again and filled.
TEST_F(GstReportSummariesTest, AnOpeningMakesAgainOnlyTheDerivedObjectsThatDifferFromToday) {
    // One way a file can differ on opening: `change` is a script run just before the file is
    // closed, and `refilled` tells whether the day sums must be made afresh or kept.
    struct Case {
        const char* name;
        const char* change;
        bool refilled;
        int steps; // with `refilled`, the steps beside the 10 days summed
    };
    // A replaced index counts as one step, as does removing an object that is no longer wanted.
    // The cases run in turn on the same file, each starting from what the opening before it put
    // right.
    const Case cases[] = {
        {"nothing changed", "", false, 0},
        {"one index missing", "DROP INDEX derived_inventory_movements_restores", false, 1},
        {"as the version before left it, without its newest index and the summaries' digest",
         "DROP INDEX derived_inventory_movements_restores; DROP TABLE derived_summary_definition", false, 2},
        {"a summary's index made by another statement",
         "DROP INDEX derived_sale_day_rates_date; "
         "CREATE INDEX derived_sale_day_rates_date ON derived_sale_day_rates(gst_rate)",
         false, 1},
        {"an object no release makes any longer", "CREATE INDEX derived_sales_total ON sales(total_amount)",
         false, 1},
        {"a summary table made by another statement",
         "DROP TABLE derived_sale_day_rates; CREATE TABLE derived_sale_day_rates (sale_date, gst_rate, "
         "total_value)",
         true, 0},
        {"a trigger made by another statement",
         "DROP TRIGGER derived_sales_delete; "
         "CREATE TRIGGER derived_sales_delete AFTER DELETE ON sales BEGIN SELECT 1; END",
         true, 0},
        {"summaries filled by another definition of a day's sums",
         "UPDATE derived_summary_definition SET digest = 'a day summed another way'", true, 0},
    };
    const QString rates = QStringLiteral("SELECT SUM(total_value) FROM derived_sale_day_rates");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stores the sums of any stale days first, so that `summed` is the true total to compare
        // with later.
        DerivedTables::refreshSaleDays(*db);
        const double summed = db->queryValue(rates).toDouble();
        const auto alter = [&](double by) {
            db->execute(QStringLiteral("UPDATE derived_sale_day_rates SET total_value = total_value + ? "
                                       "WHERE rowid = (SELECT MIN(rowid) FROM derived_sale_day_rates)"),
                        {by});
        };
        // The extra 1000 serves as a mark: summaries that are kept still hold it after the
        // opening, and summaries that are filled again from the lines have lost it.
        alter(1000);
        db->executeScript(QString::fromLatin1(c.change));
        AppDatabase::instance().close();

        QList<QPair<int, int>> progress;
        DerivedTables::setProgressHandler([&](int done, int total) { progress.append({done, total}); });
        db = AppDatabase::instance().database();
        DerivedTables::setProgressHandler({});

        EXPECT_DOUBLE_EQ(db->queryValue(rates).toDouble(), c.refilled ? summed : summed + 1000);
        if (c.refilled) {
            ASSERT_FALSE(progress.isEmpty());
            EXPECT_GT(progress.last().second, 10);
            // Run only after a refill, because where the summaries were kept the 1000 is still in
            // them and the reports would differ from the reference.
            expectSameAsStraightQueries(c.name);
        } else if (c.steps == 0) {
            EXPECT_TRUE(progress.isEmpty());
        } else {
            EXPECT_EQ(progress.first(), qMakePair(0, c.steps));
            EXPECT_EQ(progress.last(), qMakePair(c.steps, c.steps));
        }
        QStringList made;
        // An underscore in LIKE matches any character, so it is escaped to stand for itself.
        // Comparing the full lists finds an object too many, such as derived_sales_total, as well
        // as one that is missing.
        for (const RowMap& row : db->query(QStringLiteral("SELECT name FROM sqlite_master WHERE name LIKE "
                                                          "'derived\\_%' ESCAPE '\\' ORDER BY name")))
            made.append(row.value(QStringLiteral("name")).toText());
        QStringList names = DerivedTables::objectNames();
        names.sort();
        EXPECT_EQ(made, names);
        // Takes the mark out of the row it was put into. The refresh at the top does not sum a day
        // that is not stale, so the 1000 would otherwise enter the next case's `summed` and a
        // correct refill would seem wrong.
        if (!c.refilled)
            alter(-1000);
    }
}
