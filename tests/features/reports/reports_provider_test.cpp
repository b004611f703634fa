/*
 * Tests the state holder behind the reports screen against a database: which dates a preset stands
 * for, when a load starts, what remains after a failed one, and the exact text of the exported CSV
 * files. The fixture sets the clock, registers the shop and stocks one product; a test then rings
 * up sales, builds a provider, waits for the database reads and checks figures or file bytes.
 * Loads run on a worker, so figures are checked after waitForDatabaseReads() has returned. Two
 * tests rename a table to make a load fail. The closing test needs no fixture and pins down the
 * report catalogue.
 */
#include "core/database/app_database.h"
#include "core/database/database_worker.h"
#include "core/database/sql_connection.h"
#include "core/platform/platform.h"
#include "core/providers/business_data_hub.h"
#include "features/reports/presentation/providers/report_group.h"
#include "features/reports/presentation/providers/reports_provider.h"
#include "support/catalogue_fixture.h"
#include "support/database_reads.h"
#include "support/platform_fixture.h"
#include "support/purchase_fixture.h"
#include "support/recording_file_launcher.h"
#include "support/return_fixture.h"
#include "support/sale_fixture.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSemaphore>

#include <optional>
#include <utility>

namespace {
// A shop registered in state 10 selling tea at 100 + 18 % GST, on 15 May 2025 at 10:00.
class ReportsProviderTest : public PlatformFixture {
protected:
    // The base set-up runs first because the clock belongs to it. The registration comes before
    // the products and sales, since its state decides how tax is split: a buyer in state 10 is
    // charged CGST and SGST, a buyer in 27 or 29 IGST.
    void SetUp() override {
        PlatformFixture::SetUp();
        // Exported files are handed to this recorder instead of being opened on the desktop. The
        // platform is given the address of a member of the fixture, so TearDown() has to withdraw
        // it before the fixture is destroyed.
        Platform::setFileLauncher(&launcher);
        clock.setNow(QDateTime(QDate(2025, 5, 15), QTime(10, 0)));
        PurchaseFixture::registration(QStringLiteral("10"));
        NewProduct draft = CatalogueFixture::draft(QStringLiteral("TEA"));
        draft.name = QStringLiteral("Assam Tea");
        draft.hsnCode = QStringLiteral("0902");
        draft.unit = QStringLiteral("KGS");
        draft.openingStock = 50;
        tea = CatalogueFixture::create(draft);
    }
    void TearDown() override {
        Platform::setFileLauncher(nullptr);
        PlatformFixture::TearDown();
    }

    // Rings up a cash sale on the given day by moving the clock there and then back to 15 May
    // 2025, 10:00. Without the step back, a provider built afterwards would take the day of the
    // last sale as today. Two units at 100 + 18 % give a taxable value of 200 and a tax of 36, the
    // figures the tests below keep coming back to.
    Sale sellOn(const QDate& day, int quantity) {
        clock.setNow(QDateTime(day, QTime(10, 0)));
        const Sale sale = SaleFixture::cashSale({{tea, tea.batches.first(), quantity}});
        clock.setNow(QDateTime(QDate(2025, 5, 15), QTime(10, 0)));
        return sale;
    }

    // A file that cannot be opened reads as empty, so after a failed export the comparison with
    // the expected text fails and shows the difference.
    static QByteArray contents(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The rows of a CSV text as a spreadsheet reads them: quoted cells may hold commas, doubled quotes
    // and line breaks.
    static QList<QStringList> parsedCsv(const QString& text) {
        // A small state machine: row and cell collect the current line, and quoted tells whether
        // commas and line breaks are content or separators. Text after the last line break is not
        // returned, so a row count also proves that the file ends with a line break.
        QList<QStringList> rows;
        QStringList row;
        QString cell;
        bool quoted = false;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (quoted) {
                // Inside quotes a pair of quotes stands for one character, and the index is
                // advanced past the second. This has to be tested before the closing quote: "a
                // ""b""" would otherwise end at the first inner quote instead of giving a "b".
                if (c == u'"' && i + 1 < text.size() && text.at(i + 1) == u'"')
                    cell += text.at(++i);
                else if (c == u'"')
                    quoted = false;
                else
                    cell += c;
            } else if (c == u'"') {
                quoted = true;
            } else if (c == u',') {
                row << std::exchange(cell, QString());
            } else if (c == u'\n') {
                // A blank line has neither cells nor pending text and becomes a row without cells,
                // which is how the gap after the preamble is recognised. A line ending in a comma
                // still gets its last, empty cell, because row is no longer empty by then.
                if (!row.isEmpty() || !cell.isEmpty())
                    row << std::exchange(cell, QString());
                rows << std::exchange(row, QStringList());
            } else {
                // There is no case for a carriage return: it would stay in the last cell of its
                // line and fail the comparison, so exports are held to plain line feeds.
                cell += c;
            }
        }
        return rows;
    }

    // The expected start of an exported file, byte for byte: the UTF-8 byte-order mark, six lines
    // and a blank one. The time is fixed because sellOn() restores the clock, so an export in
    // these tests is stamped 10:00:00. The first letter after the mark must not be a hexadecimal
    // digit, or the compiler would read it as part of the last escape.
    static QByteArray preamble(const char* title, const char* period) {
        return QByteArray("\xEF\xBB\xBFTembro Razado RUR\n") + title +
               "\nBusiness: Fixture Shop Pvt Ltd\nGSTIN: 10AABCS1234A1Z5\nPeriod: " + period +
               "\nGenerated At: 2025-05-15 10:00:00\n\n";
    }

    RecordingFileLauncher launcher;
    Product tea;
};
} // namespace

TEST_F(ReportsProviderTest, PeriodsFollowTheClock) {
    // One day, one choice of period and the label expected for it. With picked empty the preset is
    // set by itself; otherwise the two dates go in as a custom range, whichever of them is
    // earlier.
    struct Case {
        QDate today;
        DatePreset preset;
        // A range picked in the filter bar, in the order it was picked.
        std::optional<std::pair<QDate, QDate>> picked;
        const char* label;
    };
    // The days sit where a boundary could slip. Weeks run from Monday to Sunday, so 30 April 2025
    // gives a week that crosses into May, while Sunday the 18th and Monday the 12th share one. The
    // financial year starts in April: 10 February 2026 still belongs to 2025-26, and 31 March 2025
    // is the last day of 2024-25. The custom preset without dates comes before both picked ranges,
    // so no earlier pick is in the provider yet, and the last case is picked backwards to show
    // that the dates are put in order.
    const QList<Case> cases{
        {QDate(2025, 5, 15), DatePreset::thisMonth, {}, "2025-05-01 to 2025-05-31"},
        {QDate(2025, 5, 15), DatePreset::today, {}, "2025-05-15 to 2025-05-15"},
        {QDate(2025, 5, 15), DatePreset::thisWeek, {}, "2025-05-12 to 2025-05-18"},
        {QDate(2025, 5, 15), DatePreset::thisQuarter, {}, "2025-04-01 to 2025-06-30"},
        {QDate(2025, 5, 15), DatePreset::thisFinancialYear, {}, "2025-04-01 to 2026-03-31"},
        {QDate(2025, 5, 15), DatePreset::custom, {}, "2025-05-01 to 2025-05-15"},
        {QDate(2026, 2, 10), DatePreset::thisFinancialYear, {}, "2025-04-01 to 2026-03-31"},
        {QDate(2026, 2, 10), DatePreset::thisQuarter, {}, "2026-01-01 to 2026-03-31"},
        {QDate(2026, 2, 10), DatePreset::thisMonth, {}, "2026-02-01 to 2026-02-28"},
        {QDate(2025, 4, 30), DatePreset::thisWeek, {}, "2025-04-28 to 2025-05-04"}, // a Wednesday
        {QDate(2025, 5, 18), DatePreset::thisWeek, {}, "2025-05-12 to 2025-05-18"}, // a Sunday
        {QDate(2025, 5, 12), DatePreset::thisWeek, {}, "2025-05-12 to 2025-05-18"}, // a Monday
        {QDate(2025, 12, 10), DatePreset::thisMonth, {}, "2025-12-01 to 2025-12-31"},
        {QDate(2025, 12, 10), DatePreset::thisQuarter, {}, "2025-10-01 to 2025-12-31"},
        {QDate(2025, 3, 31), DatePreset::thisFinancialYear, {}, "2024-04-01 to 2025-03-31"},
        {QDate(2025, 5, 15), DatePreset::custom, std::pair{QDate(2025, 3, 20), QDate(2025, 4, 10)},
         "2025-03-20 to 2025-04-10"},
        {QDate(2025, 5, 15), DatePreset::custom, std::pair{QDate(2025, 5, 20), QDate(2025, 5, 3)},
         "2025-05-03 to 2025-05-20"},
    };
    // One provider serves the whole table. Three cases in a row use thisWeek, and setting a preset
    // that is already set starts no load, so the dates have to follow the clock even then.
    ReportsProvider provider;
    ASSERT_TRUE(waitForDatabaseReads());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.today.toString(Qt::ISODate).toStdString() + " " +
                     datePresetText(c.preset).toStdString());
        clock.setNow(QDateTime(c.today, QTime(10, 0)));
        if (c.picked)
            provider.setCustomDateRange(c.picked->first, c.picked->second);
        else
            provider.setDatePreset(c.preset);
        ASSERT_TRUE(waitForDatabaseReads());
        EXPECT_EQ(provider.datePreset(), c.preset);
        const ReportDateRange range = provider.activeDateRange();
        // The range takes in its last day up to 23:59:59; an end at midnight would leave out the
        // sales made on that day.
        EXPECT_EQ(range.start.time(), QTime(0, 0));
        EXPECT_EQ(range.end.time(), QTime(23, 59, 59));
        EXPECT_EQ(provider.dateRangeLabel(), QString::fromUtf8(c.label));
    }
}

TEST_F(ReportsProviderTest, LoadsAtCreationAndOnEachChangeOfReportOrPeriod) {
    // The two sales lie on either side of a month boundary but in one quarter: May alone gives
    // 200, April to June 300 + 200 = 500. The figure therefore shows which period was loaded.
    sellOn(QDate(2025, 4, 30), 3);
    sellOn(QDate(2025, 5, 15), 2);
    ReportsProvider provider;
    ASSERT_TRUE(waitForDatabaseReads());
    EXPECT_EQ(provider.selectedReportId(), QStringLiteral("gst_summary"));
    EXPECT_EQ(provider.currentReportItem().title, QStringLiteral("GST Summary"));
    ASSERT_TRUE(provider.gstSummaryData());
    EXPECT_DOUBLE_EQ(provider.gstSummaryData()->outwardTaxableValue, 200); // this month only
    EXPECT_FALSE(provider.isLoading());
    EXPECT_FALSE(provider.errorMessage());

    // Connected after the first load has finished, so the list holds nothing but the signals of
    // the steps below. A change of report or period signals three times: when the choice is made
    // and nothing is loading yet, when the load begins, and when it ends.
    QStringList seen;
    QObject::connect(&provider, &ReportsProvider::changed,
                     [&] { seen << (provider.isLoading() ? "loading" : "idle"); });
    const QStringList oneChange{"idle", "loading", "idle"};

    provider.selectReport(QStringLiteral("gstr1"));
    ASSERT_TRUE(waitForDatabaseReads());
    EXPECT_EQ(seen, oneChange);
    ASSERT_EQ(provider.rateWiseRows().size(), 1);
    EXPECT_DOUBLE_EQ(provider.rateWiseRows().first().taxableValue, 200);
    // A cash sale without a customer counts as a sale to a consumer: it appears in the B2C, HSN
    // and rate-wise tables and leaves the B2B table empty.
    ASSERT_EQ(provider.b2cRows().size(), 1);
    EXPECT_EQ(provider.b2cRows().first().invoiceCount, 1);
    ASSERT_EQ(provider.hsnRows().size(), 1);
    EXPECT_TRUE(provider.b2bRows().isEmpty());

    // Choosing the report or the preset that is already active signals nothing. The waits are
    // there so that a load started by mistake would have ended and been recorded before the check.
    seen.clear();
    provider.selectReport(QStringLiteral("gstr1"));
    ASSERT_TRUE(waitForDatabaseReads());
    provider.setDatePreset(DatePreset::thisMonth);
    ASSERT_TRUE(waitForDatabaseReads());
    EXPECT_TRUE(seen.isEmpty());

    provider.setDatePreset(DatePreset::thisQuarter);
    ASSERT_TRUE(waitForDatabaseReads());
    EXPECT_EQ(seen, oneChange);
    EXPECT_DOUBLE_EQ(provider.rateWiseRows().first().taxableValue, 500);

    // The custom preset reloads each time, here without a range: 1 May to today.
    seen.clear();
    provider.setDatePreset(DatePreset::custom);
    ASSERT_TRUE(waitForDatabaseReads());
    provider.setDatePreset(DatePreset::custom);
    ASSERT_TRUE(waitForDatabaseReads());
    // Two full cycles: the second call reloads although the preset has not changed. The 200
    // confirms the period, since a start before 1 May would bring in the 300 of 30 April.
    EXPECT_EQ(seen, oneChange + oneChange);
    EXPECT_DOUBLE_EQ(provider.rateWiseRows().first().taxableValue, 200);

    // Switching tables reloads nothing.
    seen.clear();
    // No wait is needed here: the table is changed and signalled within the call, once and without
    // a loading phase.
    provider.setGstr1TabIndex(ReportsProvider::hsnTab);
    EXPECT_EQ(seen, QStringList{"idle"});
    EXPECT_EQ(provider.gstr1TabIndex(), ReportsProvider::hsnTab);

    provider.selectReport(QStringLiteral("gstr3b"));
    ASSERT_TRUE(waitForDatabaseReads());
    ASSERT_TRUE(provider.taxLiabilitySummary());
    // The tax on 200 at 18 % is 36, halved into CGST and SGST because the sale stays within the
    // shop's state.
    EXPECT_DOUBLE_EQ(provider.taxLiabilitySummary()->outputCgst, 18);
    EXPECT_DOUBLE_EQ(provider.taxLiabilitySummary()->outputSgst, 18);
    EXPECT_DOUBLE_EQ(provider.gstr3bOutwardTaxable(), 200);

    provider.selectReport(QStringLiteral("document_summary"));
    ASSERT_TRUE(waitForDatabaseReads());
    ASSERT_EQ(provider.documentSummaryRows().size(), 1);
    EXPECT_EQ(provider.documentSummaryRows().first().documentType, QStringLiteral("TAX_INVOICE"));
    // The invoice of 30 April lies before the custom range that is still active, which leaves one
    // document.
    EXPECT_EQ(provider.documentSummaryRows().first().totalIssued, 1);

    // An id outside the catalogue is kept, loads nothing and shows as the first report.
    seen.clear();
    provider.selectReport(QStringLiteral("no_such_report"));
    ASSERT_TRUE(waitForDatabaseReads());
    EXPECT_EQ(seen, oneChange);
    EXPECT_EQ(provider.selectedReportId(), QStringLiteral("no_such_report"));
    EXPECT_EQ(provider.currentReportItem().id, QStringLiteral("sales_summary"));
    EXPECT_FALSE(provider.isGstReport());
    // Figures of the other reports stay as they were loaded.
    EXPECT_DOUBLE_EQ(provider.gstSummaryData()->outwardTaxableValue, 200);
    EXPECT_EQ(provider.documentSummaryRows().size(), 1);
}

// A failed load must not wipe what is shown, and the kept figures must stay tied to the dates they
// were loaded for. The test fails one report that already has figures and one that has none, then
// mends the database and loads again.
TEST_F(ReportsProviderTest, AFailedLoadKeepsTheEarlierFiguresBesideTheErrorAndExportsThemUnderTheirPeriod) {
    sellOn(QDate(2025, 5, 15), 2);
    std::shared_ptr<SqlConnection> db = AppDatabase::instance().database();
    ReportsProvider provider;
    ASSERT_TRUE(waitForDatabaseReads());
    ASSERT_TRUE(provider.gstSummaryData());

    // Renaming the table makes the next read of it fail with an error that names it, without
    // touching a row, so renaming it back restores the database completely.
    db->execute(QStringLiteral("ALTER TABLE sales_returns RENAME TO sales_returns_away"));
    provider.setDatePreset(DatePreset::today);
    ASSERT_TRUE(waitForDatabaseReads());
    ASSERT_TRUE(provider.errorMessage());
    EXPECT_TRUE(provider.errorMessage()->startsWith(QStringLiteral("Failed to load report data: ")));
    EXPECT_TRUE(provider.errorMessage()->contains(QStringLiteral("sales_returns")));
    EXPECT_FALSE(provider.isLoading());
    ASSERT_TRUE(provider.gstSummaryData());
    // The sale was made today and in this month, so 200 would be right for either period and
    // cannot show by itself which load it came from. The period line in the file checked next can.
    EXPECT_DOUBLE_EQ(provider.gstSummaryData()->outwardTaxableValue, 200);

    // The figures are this month's, so the file says so, not today's.
    const ReportCsvExportResult summary = provider.exportCurrentReportToCsv();
    ASSERT_TRUE(summary.success) << summary.message.toStdString();
    EXPECT_TRUE(contents(summary.filePath).startsWith(preamble("GST Summary", "2025-05-01 to 2025-05-31")));

    // A report that never loaded has nothing to export, and nothing is written.
    provider.selectReport(QStringLiteral("gstr3b"));
    ASSERT_TRUE(waitForDatabaseReads());
    EXPECT_FALSE(provider.taxLiabilitySummary());
    const ReportCsvExportResult none = provider.exportCurrentReportToCsv();
    EXPECT_FALSE(none.success);
    EXPECT_EQ(none.message, QStringLiteral("No data to export."));
    EXPECT_TRUE(none.filePath.isEmpty());
    // The single file and the single launch are those of the earlier, successful export; the
    // refused one added neither.
    EXPECT_EQ(QDir(folders.documents()).entryList(QDir::Files).size(), 1);
    EXPECT_EQ(launcher.opened().size(), 1);

    db->execute(QStringLiteral("ALTER TABLE sales_returns_away RENAME TO sales_returns"));
    // The report and the period have not changed since the failure, so choosing them again would
    // start nothing. This call loads regardless, and its success clears the error.
    provider.loadActiveReport();
    ASSERT_TRUE(waitForDatabaseReads());
    EXPECT_FALSE(provider.errorMessage());
    ASSERT_TRUE(provider.taxLiabilitySummary());
    EXPECT_DOUBLE_EQ(provider.taxLiabilitySummary()->totalOutputTax, 36);
}

// When the window cannot bring the day summaries up to date, the load fails at once, and the read
// the load before it queued never puts its figures under that failure.
TEST_F(ReportsProviderTest, AFailedRefreshOfTheDaySummariesDropsTheReadBeforeIt) {
    sellOn(QDate(2025, 5, 15), 2);
    std::shared_ptr<SqlConnection> db = AppDatabase::instance().database();
    ReportsProvider provider;
    ASSERT_TRUE(waitForDatabaseReads());
    ASSERT_DOUBLE_EQ(provider.gstSummaryData()->outwardTaxableValue, 200);

    // The worker is busy, so the next load's read waits behind this one.
    QSemaphore busy;
    QSemaphore goOn;
    auto blocking = DatabaseWorker::instance().read([&] {
        busy.release();
        goOn.acquire();
        return 0;
    });
    // Waits until the worker is really inside the job, for five seconds at most, so that a worker
    // that does not start gives a failure rather than a hanging test.
    ASSERT_TRUE(busy.tryAcquire(1, 5000));
    // The order matters from here on. This load queues its read behind the blocked job; the new
    // sale then gives the day summaries something to catch up on, and the missing table makes that
    // fail in the next load. The worker is released after that, so the queued read ends when a
    // newer load has already failed.
    provider.setDatePreset(DatePreset::today);
    sellOn(QDate(2025, 5, 15), 1);
    db->execute(QStringLiteral("ALTER TABLE derived_sale_day_b2c RENAME TO derived_sale_day_b2c_away"));
    provider.loadActiveReport();
    goOn.release();
    QCoro::waitFor(std::move(blocking));
    ASSERT_TRUE(waitForDatabaseReads());
    ASSERT_TRUE(provider.errorMessage());
    EXPECT_TRUE(provider.errorMessage()->startsWith(QStringLiteral("Failed to load report data: ")));
    EXPECT_TRUE(provider.errorMessage()->contains(QStringLiteral("derived_sale_day_b2c")))
        << provider.errorMessage()->toStdString();
    EXPECT_FALSE(provider.isLoading());
    // Still the 200 of the very first load. The queued read has neither replaced the figures nor
    // cleared the error, and the provider is not left in its loading state.
    EXPECT_DOUBLE_EQ(provider.gstSummaryData()->outwardTaxableValue, 200);
}

TEST_F(ReportsProviderTest, ABusinessSwitchNeverShowsThePreviousBusinesssFigures) {
    sellOn(QDate(2025, 5, 15), 2);
    ReportsProvider provider;
    ASSERT_TRUE(waitForDatabaseReads());
    ASSERT_DOUBLE_EQ(provider.gstSummaryData()->outwardTaxableValue, 200);

    // Records what a listener would see at each signal, not just the final state: figures of the
    // old business that appeared for a moment during the switch would leave a 200 in the list.
    QList<double> shown; // -1 while there are no figures
    QObject::connect(&provider, &ReportsProvider::changed, [&] {
        shown << (provider.gstSummaryData() ? provider.gstSummaryData()->outwardTaxableValue : -1);
    });
    // The database is switched before the change is announced, so that the reload which follows
    // reads the second shop.
    AppDatabase::instance().switchBusiness(QStringLiteral("second-shop"));
    BusinessDataHub::instance().announceBusinessChanged();
    ASSERT_TRUE(waitForDatabaseReads());
    // Without this check an empty list would satisfy the next one, and a provider that ignored the
    // switch would get past it.
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_FALSE(shown.contains(200.0)) << "another business's figures were shown";
    ASSERT_TRUE(provider.gstSummaryData());
    // The second shop has sold nothing, so its figure is a loaded zero rather than an absent one.
    // The chosen report survives the switch.
    EXPECT_DOUBLE_EQ(provider.gstSummaryData()->outwardTaxableValue, 0);
    EXPECT_EQ(provider.selectedReportId(), QStringLiteral("gst_summary"));
}

TEST_F(ReportsProviderTest, ExportsTheSummaryAndTheReturnAsTheirTables) {
    sellOn(QDate(2025, 5, 15), 2);
    const Supplier supplier = PurchaseFixture::supplier(QStringLiteral("Gupta Traders"), QStringLiteral("10"),
                                                        QStringLiteral("10AAAPG1234C1ZY"));
    // Purchases are 10 × 80 = 800 with credit allowed and 5 × 80 = 400 without. Their tax at 18 %
    // is 144 and 72, 216 together. Of the 144 that may be claimed, 36 offset the tax on the sale,
    // which leaves nothing to pay in cash and 108 to carry forward.
    PurchaseDraftItem barred = PurchaseFixture::intoBatch(tea, tea.batches.first(), 5, 80);
    barred.itcEligibility = ItcEligibility::ineligible;
    PurchaseFixture::cashBill(*supplier.id,
                              {PurchaseFixture::intoBatch(tea, tea.batches.first(), 10, 80), barred});
    ReportsProvider provider;
    ASSERT_TRUE(waitForDatabaseReads());

    const ReportCsvExportResult summary = provider.exportCurrentReportToCsv();
    ASSERT_TRUE(summary.success) << summary.message.toStdString();
    EXPECT_EQ(summary.message, QStringLiteral("Report exported and opened successfully."));
    // The file name ends in the clock's milliseconds. The test clock does not move by itself, so
    // the complete name can be predicted.
    EXPECT_EQ(QFileInfo(summary.filePath).fileName(),
              QStringLiteral("GST_Summary_") + QString::number(clock.nowMs()) + QStringLiteral(".csv"));
    EXPECT_EQ(
        contents(summary.filePath),
        preamble("GST Summary", "2025-05-01 to 2025-05-31") +
            QStringLiteral("Metric / Component,Taxable Turnover (₹),CGST (₹),SGST (₹),IGST (₹),Cess (₹),"
                           "Total Amount (₹)\n"
                           "Taxable Outward Supplies (Sales),200.0,18.0,18.0,0.0,0.0,36.0\n"
                           "Eligible Inward Supplies (ITC),1200.0,72.0,72.0,0.0,0.0,144.0\n"
                           "Paid via ITC Offset,-,18.0,18.0,0.0,0.0,36.0\n"
                           "Net Tax Payable in Cash,-,0.0,0.0,0.0,0.0,0.0\n"
                           "Closing ITC Carried Forward,-,54.0,54.0,0.0,0.0,108.0\n")
                .toUtf8());

    provider.selectReport(QStringLiteral("gstr3b"));
    ASSERT_TRUE(waitForDatabaseReads());
    const ReportCsvExportResult gstr3b = provider.exportCurrentReportToCsv();
    ASSERT_TRUE(gstr3b.success) << gstr3b.message.toStdString();
    // The tax columns come in another order than in the summary: integrated tax first, then
    // central and state. Available credit is shown gross, 108 + 108, the barred 36 + 36 on a line
    // of its own, and the net 72 + 72 is what the offset draws on. Rows without a taxable value
    // carry a dash instead of a zero.
    EXPECT_EQ(contents(gstr3b.filePath),
              preamble("GSTR-3B", "2025-05-01 to 2025-05-31") +
                  QStringLiteral("Table / Section,Taxable Value (₹),Integrated Tax (₹),Central Tax (₹),"
                                 "State Tax (₹),Cess (₹),Total (₹)\n"
                                 "3.1(a) Outward Taxable Supplies,200.0,0.0,18.0,18.0,0.0,36.0\n"
                                 "3.1(b) Outward Taxable Supplies (Zero Rated),0.0,0.0,0.0,0.0,0.0,0.0\n"
                                 "3.1(c) Other Outward Supplies (Nil Rated and Exempted),0.0,0.0,0.0,0.0,0.0,"
                                 "0.0\n"
                                 "3.1(e) Non-GST Outward Supplies,0.0,0.0,0.0,0.0,0.0,0.0\n"
                                 "4(A) ITC Available (Purchases),-,0.0,108.0,108.0,0.0,216.0\n"
                                 "4(B) Ineligible ITC,-,0.0,36.0,36.0,0.0,72.0\n"
                                 "4(C) Net ITC Available,-,0.0,72.0,72.0,0.0,144.0\n"
                                 "6.1 Paid via ITC Offset,-,0.0,18.0,18.0,0.0,36.0\n"
                                 "6.1 Net Tax Payable in Cash,-,0.0,0.0,0.0,0.0,0.0\n"
                                 "Closing ITC Carried Forward,-,0.0,54.0,54.0,0.0,108.0\n")
                      .toUtf8());
}

TEST_F(ReportsProviderTest, ExportsTheShownGstr1TableAndAPlaceholderForOtherReports) {
    // The name holds a comma and quotes, so its cell must be quoted with the inner quotes doubled.
    // State 27 differs from the shop's 10, so the whole 18 on a value of 100 is IGST. The place of
    // supply is removed below to see an absent value written as a dash.
    const Customer buyer = PurchaseFixture::customer(QStringLiteral("Mehta, \"M\" Traders"),
                                                     QStringLiteral("27"), QStringLiteral("27AAAPM1234C1ZD"));
    const Sale sale = SaleFixture::creditSale({{tea, tea.batches.first(), 1}}, *buyer.id);
    AppDatabase::instance().database()->execute(
        QStringLiteral("UPDATE sales SET place_of_supply_state_name = NULL WHERE id = ?"), {*sale.id});
    ReportsProvider provider;
    ASSERT_TRUE(waitForDatabaseReads());
    provider.selectReport(QStringLiteral("gstr1"));
    ASSERT_TRUE(waitForDatabaseReads());

    const QByteArray b2b = contents(provider.exportCurrentReportToCsv().filePath);
    EXPECT_EQ(
        b2b,
        preamble("GSTR-1 B2B Invoices", "2025-05-01 to 2025-05-31") +
            QStringLiteral("Invoice #,Date,Customer GSTIN,Customer Name,Place of Supply,Taxable Value,"
                           "GST Rate %,CGST,SGST,IGST,Cess,Invoice Value\n")
                .toUtf8() +
            sale.invoiceNumber.toUtf8() +
            ",2025-05-15,27AAAPM1234C1ZD,\"Mehta, \"\"M\"\" Traders\",-,100.0,18.0,0.0,0.0,18.0,0.0,118.0\n");

    // The HSN table, whatever the other lists hold; an empty list is a header alone.
    provider.setGstr1TabIndex(ReportsProvider::hsnTab);
    EXPECT_TRUE(
        contents(provider.exportCurrentReportToCsv().filePath)
            .endsWith("HSN Code,Description,UQC,Total Quantity,Taxable Value,GST Rate %,CGST,SGST,IGST,Cess,"
                      "Total Value\n0902,Assam Tea,KGS,1.0,100.0,18.0,0.0,0.0,18.0,0.0,118.0\n"));
    // The invoice went to a registered buyer, so it is missing from the B2C table. The expected
    // ending starts with the blank line after the preamble and stops after the header, which
    // proves that no row follows.
    provider.setGstr1TabIndex(ReportsProvider::b2cTab);
    EXPECT_TRUE(
        contents(provider.exportCurrentReportToCsv().filePath)
            .endsWith("\n\nPlace of Supply,Supply Type,GST Rate %,Invoice Count,Gross Amount,Taxable Value,"
                      "CGST,SGST,IGST,Cess,Total Value\n"));

    provider.selectReport(QStringLiteral("current_stock"));
    ASSERT_TRUE(waitForDatabaseReads());
    const ReportCsvExportResult stock = provider.exportCurrentReportToCsv();
    ASSERT_TRUE(stock.success);
    // A report without an export table of its own still succeeds: it gets the usual preamble and
    // one row made of its title, its description and a fixed status.
    EXPECT_EQ(contents(stock.filePath),
              preamble("Current Stock", "2025-05-01 to 2025-05-31") +
                  "Item,Description,Status\n"
                  "Current Stock,Current real-time stock balances across all items and godowns.,"
                  "Available in standard modules\n");
}

// Each GSTR-1 table goes to a file named after it, which a spreadsheet reads as UTF-8 (byte-order
// mark first) with the business, its GSTIN and the table in the preamble and every cell as shown.
TEST_F(ReportsProviderTest, EachGstr1TableIsExportedUnderItsOwnNameAndReadsBackCellForCell) {
    // The data is chosen so that all seven tables have rows: a registered buyer in the shop's own
    // state, a return of one of his three units, a cash sale to a consumer and the large sale to
    // state 29. The Devanagari name with a comma tests encoding and quoting together.
    const Customer buyer = PurchaseFixture::customer(QStringLiteral("आशा स्टोर्स, पटना"), QStringLiteral("10"),
                                                     QStringLiteral("10AAAPL1234C1ZT"));
    const Sale sale = SaleFixture::creditSale({{tea, tea.batches.first(), 3}}, *buyer.id);
    ReturnFixture::returnLine(sale, 0, 1);
    sellOn(QDate(2025, 5, 10), 2);
    // A large invoice to an unregistered buyer in another state.
    const Product press = CatalogueFixture::product(QStringLiteral("PRESS"), 2, 150000, 18);
    const Customer traveller = PurchaseFixture::customer(QStringLiteral("रवि कुमार"), QStringLiteral("29"));
    SaleFixture::creditSale({{press, press.batches.first(), 1}}, *traveller.id);
    ReportsProvider provider;
    // The report is chosen while the load started by the constructor may still be running; the
    // wait below covers both.
    provider.selectReport(QStringLiteral("gstr1"));
    ASSERT_TRUE(waitForDatabaseReads());

    // The file stem is the title with spaces turned into underscores. Hyphens and the comma in the
    // last title are kept.
    const struct {
        int tab;
        const char* title;
        const char* fileStem;
    } cases[] = {
        {ReportsProvider::b2bTab, "GSTR-1 B2B Invoices", "GSTR-1_B2B_Invoices_"},
        {ReportsProvider::b2cLargeTab, "GSTR-1 B2C Large Invoices", "GSTR-1_B2C_Large_Invoices_"},
        {ReportsProvider::b2cTab, "GSTR-1 B2C Summary", "GSTR-1_B2C_Summary_"},
        {ReportsProvider::hsnTab, "GSTR-1 HSN Summary", "GSTR-1_HSN_Summary_"},
        {ReportsProvider::rateWiseTab, "GSTR-1 Rate-Wise Summary", "GSTR-1_Rate-Wise_Summary_"},
        {ReportsProvider::creditNotesTab, "GSTR-1 Credit Notes", "GSTR-1_Credit_Notes_"},
        {ReportsProvider::nilRatedTab, "GSTR-1 Nil Rated, Exempted and Non-GST",
         "GSTR-1_Nil_Rated,_Exempted_and_Non-GST_"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        provider.setGstr1TabIndex(c.tab);
        const ReportCsvExportResult result = provider.exportCurrentReportToCsv();
        ASSERT_TRUE(result.success) << result.message.toStdString();
        EXPECT_TRUE(QFileInfo(result.filePath).fileName().startsWith(QString::fromUtf8(c.fileStem)));
        const QByteArray bytes = contents(result.filePath);
        ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
        // The three bytes of the byte-order mark are cut off first; otherwise they would end up as
        // a character in the first cell.
        const QList<QStringList> rows = parsedCsv(QString::fromUtf8(bytes.mid(3)));
        const ReportTable table = provider.gstr1Table(c.tab);
        // Seven preamble rows, the blank one included, and the table header make eight; the rest
        // must match the provider's own table in number.
        ASSERT_EQ(rows.size(), 8 + table.rows.size());
        // The title has to read back as a single cell. One title contains a comma, so this fails
        // if preamble lines are written without quoting.
        EXPECT_EQ(rows.mid(1, 3), (QList<QStringList>{{QString::fromUtf8(c.title)},
                                                      {QStringLiteral("Business: Fixture Shop Pvt Ltd")},
                                                      {QStringLiteral("GSTIN: 10AABCS1234A1Z5")}}));
        EXPECT_EQ(rows.at(6), QStringList());
        EXPECT_EQ(rows.at(7), table.csvHeader());
        EXPECT_FALSE(table.rows.isEmpty());
    }

    // The credit note to the registered buyer, its name in Devanagari with a comma read back whole.
    provider.setGstr1TabIndex(ReportsProvider::creditNotesTab);
    const QList<QStringList> notes =
        parsedCsv(QString::fromUtf8(contents(provider.exportCurrentReportToCsv().filePath).mid(3)));
    // Eight leading rows and one credit note. One unit of three came back: 100 taxable at 18 %,
    // split 9 and 9 because the buyer is in the shop's state, 118 in total.
    ASSERT_EQ(notes.size(), 9);
    const QStringList& note = notes.at(8);
    ASSERT_EQ(note.size(), 14);
    EXPECT_EQ(note.at(0), QStringLiteral("Registered"));
    EXPECT_EQ(note.at(3), sale.invoiceNumber);
    EXPECT_EQ(note.at(4), QStringLiteral("10AAAPL1234C1ZT"));
    EXPECT_EQ(note.at(5), QStringLiteral("आशा स्टोर्स, पटना"));
    EXPECT_EQ(note.mid(7, 6), (QStringList{"100.0", "18.0", "9.0", "9.0", "0.0", "0.0"}));
    EXPECT_EQ(note.at(13), QStringLiteral("118.0"));

    // Without a registration the preamble says so.
    AppDatabase::instance().database()->execute(QStringLiteral("UPDATE gst_registrations SET is_active = 0"));
    const QList<QStringList> unregistered =
        parsedCsv(QString::fromUtf8(contents(provider.exportCurrentReportToCsv().filePath).mid(3)));
    EXPECT_EQ(unregistered.mid(2, 2),
              (QList<QStringList>{{QStringLiteral("Business: -")}, {QStringLiteral("GSTIN: Unregistered")}}));
}

// Both lists are compared in order, so adding, moving or renaming a report means changing this
// test as well. The order carries meaning: the first report, sales_summary, is what an unknown id
// falls back to.
TEST(ReportCatalogueTest, SixGroupsOfFifteenUniqueReportsEachNamingItsGroup) {
    QStringList groups;
    QStringList ids;
    for (const ReportGroup& group : ReportGroup::catalogue()) {
        groups << group.name;
        for (const ReportItem& item : group.items) {
            // An item repeats the name of its group, and nothing but this check keeps the two in
            // step.
            EXPECT_EQ(item.group, group.name) << item.id.toStdString();
            EXPECT_FALSE(item.title.isEmpty() || item.icon.isEmpty() || item.description.isEmpty());
            ids << item.id;
        }
    }
    EXPECT_EQ(groups, (QStringList{"Sales", "Inventory", "Purchases", "Parties", "Financial", "GST & Tax"}));
    EXPECT_EQ(ids, (QStringList{"sales_summary", "sales_register", "product_profitability", "current_stock",
                                "low_stock", "stock_movement", "expiry", "purchase_register",
                                "customer_outstanding", "supplier_outstanding", "profit_and_loss",
                                "gst_summary", "gstr1", "gstr3b", "document_summary"}));
    EXPECT_EQ(ReportGroup::item(QStringLiteral("gstr3b")).title, QStringLiteral("GSTR-3B"));
    EXPECT_EQ(ReportGroup::item(QStringLiteral("unknown")).id, QStringLiteral("sales_summary"));
}
