/*
 * Drives a ReportsPage over a small seeded shop and checks that the screen, the CSV export and the
 * figures of the provider agree. The shared state is the ReportsProvider in the fixture's
 * registry: it holds the chosen report, date range and GSTR-1 tab, and it outlives a page built
 * inside a test. The usual path is to click a widget or call the provider, run settle(), and then
 * read models, labels or notices. SetUp dates the seeded documents through a settable clock and
 * installs fake timers, so message delays pass through advanceMs(). Two tests alter tables
 * directly by SQL and then have a report loaded.
 */
#include "features/reports/presentation/pages/reports_page.h"

#include "core/database/app_database.h"
#include "core/database/row_map.h"
#include "core/database/sql_connection.h"
#include "core/platform/platform.h"
#include "core/theme/app_theme.h"
#include "core/utils/number_format.h"
#include "core/widgets/app_empty_state.h"
#include "core/widgets/chip.h"
#include "core/widgets/chip_row.h"
#include "core/widgets/date_range_picker_dialog.h"
#include "core/widgets/notice_box.h"
#include "core/widgets/pull_to_refresh_area.h"
#include "core/widgets/segmented_toggle.h"
#include "core/widgets/snack_bar.h"
#include "features/reports/presentation/models/report_table_model.h"
#include "features/reports/presentation/providers/reports_provider.h"
#include "features/reports/presentation/widgets/document_summary_view.h"
#include "features/reports/presentation/widgets/gst_headline.h"
#include "features/reports/presentation/widgets/gst_summary_view.h"
#include "features/reports/presentation/widgets/gstr1_report_view.h"
#include "features/reports/presentation/widgets/gstr3b_report_view.h"
#include "features/reports/presentation/widgets/non_gst_report_placeholder.h"
#include "features/reports/presentation/widgets/report_date_filter_bar.h"
#include "features/reports/presentation/widgets/report_picker_sheet.h"
#include "features/reports/presentation/widgets/report_state_stack.h"
#include "features/reports/presentation/widgets/report_table_view.h"
#include "navigation/app_shell.h"
#include "navigation/shell_fixture.h"
#include "support/catalogue_fixture.h"
#include "support/database_reads.h"
#include "support/fake_timer_service.h"
#include "support/focus_ring.h"
#include "support/purchase_fixture.h"
#include "support/recording_file_launcher.h"
#include "support/return_fixture.h"
#include "support/sale_fixture.h"

#include <QCalendarWidget>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>

#include <functional>

namespace {
// A shop registered in state 10 on 15 May 2025: a walk-in cash sale, a credit sale at two rates to a
// registered buyer, a credit note on each, a large inter-state invoice to an unregistered buyer with a
// note on it, and a purchase with a line barred from credit.
class ReportsPageTest : public ShellFixture {
protected:
    // Builds the data in order of dependence: the clock first, because it dates the documents,
    // then the shop's registration, the products, the sales that draw on their batches, and the
    // credit notes that refer back to those sales. Many expected texts below count these
    // documents, so another sale or note in May 2025 changes labels such as "Credit Notes (2)".
    void SetUp() override {
        ShellFixture::SetUp();
        // Platform is given the addresses of two members of this fixture, so TearDown has to
        // withdraw them before the fixture object goes.
        Platform::setFileLauncher(&launcher);
        Platform::setTimers(&timers);
        registry->add<ReportsProvider>();
        clock.setNow(QDateTime(QDate(2025, 5, 15), QTime(10, 0)));
        PurchaseFixture::registration(QStringLiteral("10"));
        // Prices here are before tax. The press shows it: two at 60000 with 18% are expected later
        // as 120000 taxable, 21600 tax and 141600 in total.
        tea = CatalogueFixture::product(QStringLiteral("TEA"), 50, 118, 18);
        rice = CatalogueFixture::product(QStringLiteral("RICE"), 50, 105, 5);
        const Customer buyer = PurchaseFixture::customer(QStringLiteral("Asha Stores"), QStringLiteral("10"),
                                                         QStringLiteral("10AAAPL1234C1ZT"));
        const Product milk = untaxed(QStringLiteral("MILK"), 32, TaxCategory::nilRated);
        const Product curd = untaxed(QStringLiteral("CURD"), 45, TaxCategory::exempt);
        // The order of the lines matters, since the notes below name a line by its index: tea is
        // 0, rice 1 and milk 2. The milk gives the nil-rated figure checked later, 4 x 32 = 128.
        const Sale walkIn = SaleFixture::cashSale({{tea, tea.batches.first(), 2},
                                                   {rice, rice.batches.first(), 3},
                                                   {milk, milk.batches.first(), 4}});
        clock.advanceSeconds(60);
        // One invoice with an 18% line, a 5% line and an exempt one. The two taxed rates become
        // two B2B rows, while the curd, 2 x 45 = 90, goes to the nil-rated and exempt table.
        const Sale credit = SaleFixture::creditSale(
            {{tea, tea.batches.first(), 1}, {rice, rice.batches.first(), 2}, {curd, curd.batches.first(), 2}},
            *buyer.id);
        // The arguments after the sale are the line's index and the quantity: one of the walk-in's
        // two teas here, and one of the registered buyer's two rices below.
        ReturnFixture::returnLine(walkIn, 0, 1);
        ReturnFixture::returnLine(credit, 1, 1);
        const Product press = CatalogueFixture::product(QStringLiteral("PRESS"), 5, 60000, 18);
        // No GSTIN is given and state 29 differs from the shop's 10, so the 141600 invoice is
        // listed under B2C Large and not under B2B.
        const Customer traveller =
            PurchaseFixture::customer(QStringLiteral("Ravi Kumar"), QStringLiteral("29"));
        const Sale large = SaleFixture::creditSale({{press, press.batches.first(), 2}}, *traveller.id);
        // Gives back one press of the two. The note is listed in the Credit Notes tab, and the B2C
        // Large figures stay at the full 120000 taxable.
        ReturnFixture::returnLine(large, 0, 1);
        const Supplier supplier = PurchaseFixture::supplier(
            QStringLiteral("Gupta Traders"), QStringLiteral("10"), QStringLiteral("10AAAPG1234C1ZY"));
        // The eligibility is changed on the draft, before cashBill() receives it. The tea on the
        // same bill keeps the eligibility it came with, so one purchase holds both kinds of line.
        PurchaseDraftItem barred = PurchaseFixture::intoBatch(rice, rice.batches.first(), 10, 50);
        barred.itcEligibility = ItcEligibility::ineligible;
        PurchaseFixture::cashBill(*supplier.id,
                                  {PurchaseFixture::intoBatch(tea, tea.batches.first(), 10, 80), barred},
                                  QStringLiteral("GT-001"));
    }
    // Withdraws the pointers while the launcher and timers they refer to still exist, since
    // members are destroyed after TearDown has run. The theme belongs to the application object
    // and not to a page, so without the reset a test that ends in dark would hand dark to the next
    // one in the same process.
    void TearDown() override {
        Platform::setTimers(nullptr);
        Platform::setFileLauncher(nullptr);
        AppTheme::apply(*qApp, ThemeMode::light);
        ShellFixture::TearDown();
    }

    // Fetches the provider that SetUp registered. The tests use it both to steer the page and to
    // read the figures the page should show.
    ReportsProvider& reports() { return registry->get<ReportsProvider>(); }

    // Creates a product under a category such as nil-rated or exempt. The fields are set on the
    // draft before create() gets it, and the stock of 50 covers the sales made here, the largest
    // being 4 milk.
    static Product untaxed(const QString& sku, double price, TaxCategory category) {
        NewProduct draft = CatalogueFixture::draft(sku);
        draft.sellingPrice = price;
        draft.taxCategory = category;
        draft.openingStock = 50;
        return CatalogueFixture::create(draft);
    }

    // The data rows of an exported file, each split into its cells (the fixture's texts hold no comma).
    QList<QStringList> exportedRows() {
        // Exports whatever report and, for GSTR-1, whatever tab is current in the provider, so a
        // caller must select those first. The checks in this helper don't stop it: after a failed
        // export it still returns what it could read, and callers then fail on the row counts or
        // cells.
        const ReportCsvExportResult result = reports().exportCurrentReportToCsv();
        EXPECT_TRUE(result.success) << result.message.toStdString();
        QFile file(result.filePath);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        // Blank lines are dropped before the rows are counted, so the seven lines skipped below
        // are seven lines with text. A blank spacer line in the file doesn't shift the data.
        const QStringList lines =
            QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QList<QStringList> rows;
        // With seven lines or fewer, mid(7) gives an empty list and the function returns no rows.
        // Splitting at the comma keeps empty cells, so the later columns of a row stay at their
        // index.
        for (const QString& line : lines.mid(7))
            rows.append(line.split(QLatin1Char(',')));
        return rows;
    }
    // A cell of the screen and a cell of the file hold the same figure (or the same text).
    static void expectSame(const ReportTableModel& model, int row, int column, const QString& csv) {
        // ValueRole is read in place of the display text, so a figure is compared as a number and
        // not in the form the table prints it.
        const QVariant value = model.data(model.index(row, column), ReportTableModel::ValueRole);
        // Doubles and 64-bit integers are compared as numbers, so 118 on the screen matches
        // "118.00" in the file. Values of other types are compared by their exact text.
        if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::LongLong) {
            bool ok = false;
            EXPECT_DOUBLE_EQ(value.toDouble(), csv.toDouble(&ok)) << row << "," << column;
            EXPECT_TRUE(ok) << csv.toStdString();
        } else {
            EXPECT_EQ(value.toString(), csv) << row << "," << column;
        }
    }
    // Returns a reference to the table's own model, not a copy, so it follows what the table shows
    // and is valid while that model exists. The table must already have a model, as the pointer is
    // dereferenced unchecked.
    static ReportTableModel& modelOf(ReportTableView* table) { return *table->reportModel(); }
    static QString screenshots() {
        const QString folder = QStringLiteral(RETAIL_BINARY_DIR "/screenshots");
        // mkpath() creates missing parent folders and also succeeds when the folder is already
        // there, so the tests can call this in any order.
        QDir().mkpath(folder);
        return folder;
    }

    RecordingFileLauncher launcher;
    // Built on the same clock that SetUp sets to 15 May 2025.
    FakeTimerService timers{clock};
    Product tea;
    Product rice;
};
} // namespace

// Every figure a GST view shows is the figure its export writes: the GSTR-1 and documents tables cell
// by cell, the summary and GSTR-3B as the turned and cut views of their exported tables.
TEST_F(ReportsPageTest, EveryGstViewShowsTheFiguresItsExportWrites) {
    // Four blocks follow, one for each GST report. A report is selected, settled and confirmed as
    // the current view before its export is read, because exportedRows() writes the provider's
    // current report.
    ReportsPage page;
    showActive(page, 1280, 900);

    ASSERT_EQ(page.currentView(), page.gstSummaryView());
    {
        const ReportTableModel& model = modelOf(page.gstSummaryView()->table());
        const QList<QStringList> csv = exportedRows();
        ASSERT_EQ(model.rowCount(), 5);
        // The screen is the file turned on its side: its rows are the file's columns. The screen
        // has one label column and the file two leading columns, hence + 1 and + 2. Head 2 with
        // metric 1 compares screen row 2, column 2 with file row 1, column 4.
        for (int head = 0; head < 5; ++head)
            for (int metric = 0; metric < 5; ++metric)
                expectSame(model, head, metric + 1, csv.at(metric).at(head + 2));
        EXPECT_EQ(page.gstSummaryView()->cards().size(), 4);
    }

    reports().selectReport(QStringLiteral("gstr1"));
    settle();
    ASSERT_EQ(page.currentView(), page.gstr1View());
    for (int tab = 0; tab < ReportsProvider::gstr1TabCount; ++tab) {
        SCOPED_TRACE(tab);
        QTest::mouseClick(page.gstr1View()->tabs()->button(tab), Qt::LeftButton);
        settle();
        // The click has to reach the provider before the export, since the index held there
        // decides which table is written. If the two differed, the cells would be compared with
        // those of another tab.
        ASSERT_EQ(reports().gstr1TabIndex(), tab);
        const ReportTableModel& model = modelOf(page.gstr1View()->table());
        const QList<QStringList> csv = exportedRows();
        ASSERT_EQ(model.rowCount(), csv.size());
        // Two empty tables would agree without a cell being compared, so the seeded data must put
        // at least one row in the tab.
        ASSERT_GT(model.rowCount(), 0);
        for (int row = 0; row < model.rowCount(); ++row) {
            // The widths are compared first, because at() on a shorter file row would run past its
            // end.
            ASSERT_EQ(model.columnCount(), csv.at(row).size());
            for (int column = 0; column < model.columnCount(); ++column)
                expectSame(model, row, column, csv.at(row).at(column));
        }
    }

    reports().selectReport(QStringLiteral("gstr3b"));
    settle();
    ASSERT_EQ(page.currentView(), page.gstr3bView());
    {
        // One exported table feeds the three tables on the screen: file rows 0 to 3 are the
        // outward supplies, 4 to 6 the credit, and 7 and 8 belong to the payment table together
        // with row 0.
        const QList<QStringList> csv = exportedRows();
        // 3.1 (a), (b), (c) and (e); the milk and the curd are in (c).
        const ReportTableModel& outward = modelOf(page.gstr3bView()->outwardTable());
        ASSERT_EQ(outward.rowCount(), 4);
        for (int row = 0; row < 4; ++row)
            for (int column = 1; column <= 6; ++column)
                expectSame(outward, row, column, csv.at(row).at(column));
        // Row 2 is 3.1 (c): 4 milk at 32 are 128, 2 curd at 45 are 90, together 218.
        EXPECT_DOUBLE_EQ(outward.data(outward.index(2, 1), ReportTableModel::ValueRole).toDouble(), 218);
        const ReportTableModel& credit = modelOf(page.gstr3bView()->creditTable());
        // The credit table starts at file row 4 and has one leading column fewer than the file, so
        // screen row 1, column 5 is compared with file row 5, column 6.
        for (int row = 0; row < 3; ++row)
            for (int column = 1; column <= 5; ++column)
                expectSame(credit, row, column, csv.at(row + 4).at(column + 1));
        // The barred purchase line is reported under 4(B) and kept out of the net credit.
        EXPECT_GT(credit.data(credit.index(1, 5), ReportTableModel::ValueRole).toDouble(), 0);
        const ReportTableModel& payment = modelOf(page.gstr3bView()->paymentTable());
        // The payment table is turned like the summary: a file row becomes a screen column. Column
        // 0 of this loop takes file row 0, the first outward row, then rows 7 and 8 follow. Head 1
        // with column 2 compares screen row 1, column 3 with file row 8, column 3.
        const int fileRows[] = {0, 7, 8};
        for (int head = 0; head < 5; ++head)
            for (int column = 0; column < 3; ++column)
                expectSame(payment, head, column + 1, csv.at(fileRows[column]).at(head + 2));
    }

    reports().selectReport(QStringLiteral("document_summary"));
    settle();
    ASSERT_EQ(page.currentView(), page.documentSummaryView());
    {
        const ReportTableModel& model = modelOf(page.documentSummaryView()->table());
        const QList<QStringList> csv = exportedRows();
        ASSERT_EQ(model.rowCount(), csv.size() + 1) << "the screen adds the TOTAL row";
        for (int row = 0; row < csv.size(); ++row) {
            // The first column can't be compared directly: the file holds the raw document type
            // and the screen its formatted name. The file's text is passed through the view's own
            // formatter first.
            EXPECT_EQ(model.data(model.index(row, 0)).toString(),
                      DocumentSummaryView::formatDocType(csv.at(row).at(0)));
            for (int column = 1; column < 7; ++column)
                expectSame(model, row, column, csv.at(row).at(column));
        }
        EXPECT_EQ(model.data(model.index(csv.size(), 0)).toString(), QStringLiteral("TOTAL"));
        // The badge repeats column 4 of the TOTAL row, whose index is csv.size() because the
        // file's rows come before it.
        EXPECT_EQ(page.documentSummaryView()->issuedBadge()->text(),
                  model.data(model.index(csv.size(), 4)).toString());
    }
}

// Selects GSTR-1 before the page is shown, so the page opens on it. The expected banners are
// partly built from the provider's rows and partly written out as worked figures from SetUp.
TEST_F(ReportsPageTest, Gstr1TabsSwitchWithoutReloadingAndShowTheirCountsAndTotals) {
    ReportsPage page;
    reports().selectReport(QStringLiteral("gstr1"));
    showActive(page, 1280, 900);
    Gstr1ReportView& view = *page.gstr1View();
    // One invoice at two rates: two rows, counted and totalled as one invoice.
    ASSERT_EQ(reports().b2bRows().size(), 2);
    EXPECT_EQ(view.tabs()->label(0), QStringLiteral("B2B Invoices (1)"));
    EXPECT_EQ(view.tabs()->label(ReportsProvider::b2cLargeTab), QStringLiteral("B2C Large (1)"));
    EXPECT_EQ(view.tabs()->label(ReportsProvider::b2cTab),
              QStringLiteral("B2C Summary (%1)").arg(reports().b2cRows().size()));
    // The registered buyer's note and the one on the large invoice; the walk-in's is netted in B2C.
    EXPECT_EQ(view.tabs()->label(ReportsProvider::creditNotesTab), QStringLiteral("Credit Notes (2)"));
    EXPECT_EQ(view.bannerCaption()->text(), QStringLiteral("Total B2B Invoices: 1"));
    // Taxable value and tax are summed over both rate rows, but the total is taken from the first
    // row: invoiceValue is the value of the whole invoice, so adding it up for two rows would
    // count the invoice twice.
    double taxable = 0, tax = 0;
    for (const B2bSalesReportRow& b2b : reports().b2bRows()) {
        taxable += b2b.taxableAmount;
        tax += b2b.cgstAmount + b2b.sgstAmount + b2b.igstAmount + b2b.cessAmount;
    }
    EXPECT_EQ(view.bannerFigures()->text(),
              QStringLiteral("Taxable: ₹%1  |  Tax: ₹%2  |  Total: ₹%3")
                  .arg(NumberFormat::money(taxable), NumberFormat::money(tax),
                       NumberFormat::money(reports().b2bRows().first().invoiceValue)));

    // The flag latches: once a change signal arrives while the provider is loading, it stays true,
    // even if the load is over by the time it is checked.
    bool loaded = false;
    QObject::connect(&reports(), &ReportsProvider::changed, &page,
                     [&] { loaded = loaded || reports().isLoading(); });
    QTest::mouseClick(view.tabs()->button(ReportsProvider::hsnTab), Qt::LeftButton);
    settle();
    EXPECT_FALSE(loaded) << "switching tables reloads nothing";
    EXPECT_EQ(view.bannerCaption()->text(),
              QStringLiteral("Total HSN Groups: %1").arg(reports().hsnRows().size()));
    EXPECT_EQ(view.states()->state(), ReportStateStack::State::content);

    // The large invoice: counted once, its value the total.
    QTest::mouseClick(view.tabs()->button(ReportsProvider::b2cLargeTab), Qt::LeftButton);
    settle();
    EXPECT_EQ(view.bannerCaption()->text(), QStringLiteral("Total B2C Large Invoices: 1"));
    // 2 x 60000 = 120000 taxable, 18% of it is 21600, and together they make 141600. The press
    // that came back isn't taken off here.
    EXPECT_EQ(view.bannerFigures()->text(),
              QStringLiteral("Taxable: ₹%1  |  Tax: ₹%2  |  Total: ₹%3")
                  .arg(NumberFormat::money(120000), NumberFormat::money(21600), NumberFormat::money(141600)));
    // isVisibleTo() asks whether the notice would show if the view did, so the answer depends on
    // the notice and the widgets between them, not on the window.
    EXPECT_FALSE(view.linesAwaitedNotice()->isVisibleTo(&view));

    // The milk sold to the walk-in and the curd sold to the registered buyer, in their rows.
    EXPECT_EQ(view.tabs()->label(ReportsProvider::nilRatedTab), QStringLiteral("Nil/Exempt/Non-GST (2)"));
    QTest::mouseClick(view.tabs()->button(ReportsProvider::nilRatedTab), Qt::LeftButton);
    settle();
    EXPECT_EQ(view.bannerCaption()->text(), QStringLiteral("Rows with Supplies: 2"));
    // 4 milk at 32 give 128.00 nil-rated and 2 curd at 45 give 90.00 exempt. Nothing seeded is
    // non-GST.
    EXPECT_EQ(view.bannerFigures()->text(),
              QStringLiteral("Nil Rated: ₹128.00  |  Exempted: ₹90.00  |  Non-GST: ₹0.00"));
    // The table keeps four rows although two hold supplies, so the caption counts filled rows and
    // not the rows of the model.
    EXPECT_EQ(modelOf(view.table()).rowCount(), 4);

    // A period without sales: every tab shows its own empty state.
    reports().setCustomDateRange(QDate(2024, 1, 1), QDate(2024, 1, 31));
    settle();
    EXPECT_EQ(view.tabs()->label(0), QStringLiteral("B2B Invoices (0)"));
    ASSERT_NE(view.shownEmptyState(), nullptr);
}

// A period whose credit notes are all netted in other tables says where they are, not that none was
// issued: June holds two notes on walk-in sales, July one on a nil-rated supply, August none.
TEST_F(ReportsPageTest, TheCreditNotesTabSaysWhereThePeriodsUnlistedNotesAreNetted) {
    // Made while the clock still stands in May. It is sold in July, after the clock has been moved
    // on.
    const Product milk = untaxed(QStringLiteral("JUNEMILK"), 30, TaxCategory::nilRated);
    clock.setNow(QDateTime(QDate(2025, 6, 10), QTime(10, 0)));
    const Sale first = SaleFixture::cashSale({{tea, tea.batches.first(), 2}});
    const Sale second = SaleFixture::cashSale({{rice, rice.batches.first(), 2}});
    // Both notes are made with the clock on 10 June, which puts them in June's period along with
    // their sales.
    ReturnFixture::returnLine(first, 0, 1);
    ReturnFixture::returnLine(second, 0, 1);
    clock.setNow(QDateTime(QDate(2025, 7, 10), QTime(10, 0)));
    ReturnFixture::returnLine(SaleFixture::cashSale({{milk, milk.batches.first(), 2}}), 0, 1);

    ReportsPage page;
    reports().selectReport(QStringLiteral("gstr1"));
    reports().setGstr1TabIndex(ReportsProvider::creditNotesTab);
    struct Case {
        QDate from;
        QDate to;
        QString title;
        QString hint;
    };
    // The cases differ in how many notes the period has and where they went. June has two, named
    // with their number; July has one, worded in the singular without a number; August has none
    // and gets another title as well.
    const Case cases[] = {
        {QDate(2025, 6, 1), QDate(2025, 6, 30), QStringLiteral("No Credit Notes to List"),
         QStringLiteral("No credit notes to registered buyers or on large B2C invoices in this period. The 2 "
                        "credit notes on small sales to unregistered buyers are netted in B2C Summary.")},
        {QDate(2025, 7, 1), QDate(2025, 7, 31), QStringLiteral("No Credit Notes to List"),
         QStringLiteral(
             "No credit notes to registered buyers or on large B2C invoices in this period. The "
             "credit note on nil-rated, exempt or non-GST supplies is netted in Nil/Exempt/Non-GST.")},
        {QDate(2025, 8, 1), QDate(2025, 8, 31), QStringLiteral("No Credit Notes Found"),
         QStringLiteral("No credit notes issued on sales in this period.")},
    };
    showActive(page, 1366, 768);
    Gstr1ReportView& view = *page.gstr1View();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from.toString(Qt::ISODate).toStdString());
        reports().setCustomDateRange(c.from, c.to);
        settle();
        // The label counts listed notes, so it reads 0 in June and July too, although notes were
        // issued then. The empty state's title and hint are what tell the periods apart.
        EXPECT_EQ(view.tabs()->label(ReportsProvider::creditNotesTab), QStringLiteral("Credit Notes (0)"));
        const AppEmptyState* empty = view.shownEmptyState();
        ASSERT_NE(empty, nullptr);
        EXPECT_EQ(empty->title(), c.title);
        EXPECT_EQ(empty->subtitle(), c.hint);
    }
    // The June sentence whole at the smaller window, in the dark theme too.
    reports().setCustomDateRange(cases[0].from, cases[0].to);
    // The same page is shown again at 800 x 600 in both themes. The loop ends in dark, and
    // TearDown puts the light theme back.
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        AppTheme::apply(*qApp, mode);
        showActive(page, 800, 600);
        ASSERT_NE(view.shownEmptyState(), nullptr);
        EXPECT_EQ(view.shownEmptyState()->subtitle(), cases[0].hint);
        page.grab().save(screenshots() + QStringLiteral("/gstr1_credit_notes_netted_800_%1.png")
                                             .arg(mode == ThemeMode::dark ? "dark" : "light"));
    }
    // The June notes are in B2C Summary, net: a tea at 118 and a rice at 105 of two each are left.
    reports().setCustomDateRange(QDate(2025, 6, 1), QDate(2025, 6, 30));
    settle();
    double b2cTaxable = 0;
    for (const B2cSalesReportRow& row : reports().b2cRows())
        b2cTaxable += row.taxableValue;
    // Taxable values leave the tax out, so the prices add up as they stand: one tea at 118 and one
    // rice at 105 make 223, without their 18% and 5%. The walk-in sale of May is outside the
    // range.
    EXPECT_DOUBLE_EQ(b2cTaxable, 118 + 105);
}

// A sale whose lines a pull has not brought yet is named above the figures of every sale view, which
// leave it out; the notice goes once the lines are there.
TEST_F(ReportsPageTest, EachSaleViewNamesTheDocumentsWaitingForTheirLines) {
    auto db = AppDatabase::instance().database();
    // The registered buyer's sale is the seeded one with a GSTIN, and its three lines are tea,
    // rice and curd. The whole rows are kept in memory so that they can be put back unchanged
    // further down.
    const QList<RowMap> lines = db->query(QStringLiteral(
        "SELECT * FROM sale_items WHERE sale_id = (SELECT id FROM sales WHERE customer_gstin IS NOT NULL)"));
    ASSERT_EQ(lines.size(), 3);
    // Removes the lines and leaves the sale itself, the state of a sale that has arrived ahead of
    // its lines.
    db->execute(QStringLiteral("DELETE FROM sale_items WHERE sale_id = ?"),
                {lines.first().value(QStringLiteral("sale_id"))});
    const QString text =
        QStringLiteral("1 sale of this period has come in without its lines, so these figures "
                       "leave it out. A sync pull brings the lines.");
    ReportsPage page;
    showActive(page, 1366, 768);
    for (const char* id : {"gst_summary", "gstr1", "gstr3b"}) {
        SCOPED_TRACE(id);
        reports().selectReport(QString::fromUtf8(id));
        settle();
        NoticeBox* notice =
            QLatin1String(id) == QLatin1String("gst_summary") ? page.gstSummaryView()->linesAwaitedNotice()
            : QLatin1String(id) == QLatin1String("gstr1")     ? page.gstr1View()->linesAwaitedNotice()
                                                              : page.gstr3bView()->linesAwaitedNotice();
        ASSERT_TRUE(notice->isVisibleTo(&page));
        EXPECT_EQ(notice->textLabel()->text(), text);
        if (QLatin1String(id) == QLatin1String("gstr1")) {
            // The seeded B2B invoice is the one without lines, so the table has no row left at
            // all, not a row with zero figures.
            EXPECT_TRUE(reports().b2bRows().isEmpty());
            EXPECT_TRUE(page.grab().save(screenshots() + QStringLiteral("/reports_gstr1_lines_awaited.png")));
        }
    }
    // Calls the text function directly for wording the seeded data doesn't reach: a plural, and
    // sales joined with credit notes. With 2 sales and 1 note the verb and the pronouns turn
    // plural as well.
    EXPECT_EQ(GstHeadline::linesAwaitedText({.sales = 2, .creditNotes = 1}),
              QStringLiteral("2 sales and 1 credit note of this period have come in without their lines, so "
                             "these figures leave them out. A sync pull brings the lines."));

    // The lines arrive.
    for (const RowMap& line : lines) {
        // Values and column names are both taken from the same row, and their order has to match,
        // because the placeholders are bound by position. QStringList(n, "?") gives one mark per
        // column: three columns would make "?, ?, ?".
        QList<SqlValue> values;
        for (const auto& entry : line.entries())
            values << entry.second;
        db->execute(QStringLiteral("INSERT INTO sale_items (") + line.columns().join(QStringLiteral(", ")) +
                        QStringLiteral(") VALUES (") +
                        QStringList(line.columns().size(), QStringLiteral("?")).join(QStringLiteral(", ")) +
                        QStringLiteral(")"),
                    values);
    }
    // The rows went in by plain SQL, past the provider, so the report is loaded again here. The
    // loop above ended on gstr3b, which makes it the active report and its notice the one to
    // check.
    reports().loadActiveReport();
    settle();
    EXPECT_FALSE(page.gstr3bView()->linesAwaitedNotice()->isVisibleTo(&page));
}

// Follows the period through the filter bar. With the clock at 15 May 2025 the page opens on the
// whole of May, and the quarter around that day runs from April to June.
TEST_F(ReportsPageTest, ChipsSetThePresetAndTheCustomRangeWaitsForApply) {
    ReportsPage page;
    showActive(page, 1280, 900);
    ReportDateFilterBar& bar = *page.filterBar();
    EXPECT_EQ(bar.periodLabel()->text(), QStringLiteral("Reporting Period: 2025-05-01 to 2025-05-31"));
    EXPECT_FALSE(bar.changeDatesButton()->isVisible());

    int loads = 0;
    // Counts change signals that arrive while a load is running, so changes outside a load add
    // nothing.
    QObject::connect(&reports(), &ReportsProvider::changed, &page,
                     [&] { loads += reports().isLoading() ? 1 : 0; });
    const auto chip = [&](DatePreset preset) { return bar.chips()->chip(QString::number(int(preset))); };
    // The second click falls on the chip the first one has just selected. Two loads would be
    // counted if a selected chip still acted.
    QTest::mouseClick(chip(DatePreset::thisQuarter), Qt::LeftButton);
    QTest::mouseClick(chip(DatePreset::thisQuarter), Qt::LeftButton);
    settle();
    EXPECT_EQ(reports().datePreset(), DatePreset::thisQuarter);
    EXPECT_EQ(loads, 1) << "the selected chip does nothing";
    EXPECT_EQ(bar.periodLabel()->text(), QStringLiteral("Reporting Period: 2025-04-01 to 2025-06-30"));

    QTest::mouseClick(chip(DatePreset::custom), Qt::LeftButton);
    settle();
    ASSERT_TRUE(bar.picker()->isVisible());
    EXPECT_EQ(bar.picker()->start(), QDate(2025, 4, 1)) << "it opens on the period shown";
    // Choosing the custom chip opens the picker and changes nothing yet. After Cancel the quarter
    // is still the preset, and the button for changing dates stays hidden.
    QTest::mouseClick(bar.picker()->cancelButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(reports().datePreset(), DatePreset::thisQuarter);
    EXPECT_FALSE(bar.changeDatesButton()->isVisible());

    QTest::mouseClick(chip(DatePreset::custom), Qt::LeftButton);
    // Both ends are changed before Apply, and the provider takes the range from that one click.
    // The label then reads 2025-05-02 to 2025-05-14.
    bar.picker()->startCalendar()->setSelectedDate(QDate(2025, 5, 2));
    bar.picker()->endCalendar()->setSelectedDate(QDate(2025, 5, 14));
    QTest::mouseClick(bar.picker()->applyButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(reports().datePreset(), DatePreset::custom);
    EXPECT_TRUE(bar.changeDatesButton()->isVisible());
    EXPECT_EQ(bar.periodLabel()->text(), QStringLiteral("Reporting Period: 2025-05-02 to 2025-05-14"));

    const QString folder = screenshots();
    QTest::mouseClick(bar.changeDatesButton(), Qt::LeftButton);
    settle();
    ASSERT_TRUE(bar.picker()->isVisible());
    // Reopened from the button, the picker starts from the custom range just applied. It is closed
    // by reject() at the end, so the range isn't applied again.
    EXPECT_EQ(bar.picker()->end(), QDate(2025, 5, 14));
    EXPECT_TRUE(bar.picker()->grab().save(folder + "/reports_date_picker_light.png"));
    bar.picker()->reject();
}

// Covers two ways to reach a report. The narrow page lives in its own block, so it is destroyed
// before the shell below builds the page it holds.
TEST_F(ReportsPageTest, ReportsAreChosenFromThePickerOnNarrowPagesAndFromTheSidebar) {
    {
        ReportsPage page;
        showActive(page, 600, 800);
        ASSERT_FALSE(page.isWide());
        EXPECT_TRUE(page.pickerField()->isVisible());
        EXPECT_EQ(page.exportButton()->toolTip(), QStringLiteral("Export CSV"));
        EXPECT_EQ(page.refreshButton()->toolTip(), QStringLiteral("Refresh"));
        QTest::mouseClick(page.pickerField(), Qt::LeftButton);
        settle();
        ReportPickerSheet& sheet = *page.pickerSheet();
        ASSERT_TRUE(sheet.isVisible());
        // An item's text holds the report's title before a line break, so section 0 is the title
        // alone. The search below includes the break to match the whole title and not just its
        // beginning.
        EXPECT_EQ(sheet.list()->currentItem()->text().section(QLatin1Char('\n'), 0, 0),
                  QStringLiteral("GST Summary"));
        const QList<QListWidgetItem*> found =
            sheet.list()->findItems(QStringLiteral("GSTR-3B\n"), Qt::MatchStartsWith);
        ASSERT_EQ(found.size(), 1);
        // visualItemRect() gives coordinates of the viewport, so the click is sent to the viewport
        // and not to the list itself.
        const QRect row = sheet.list()->visualItemRect(found.first());
        QTest::mouseClick(sheet.list()->viewport(), Qt::LeftButton, {}, row.center());
        settle();
        EXPECT_FALSE(sheet.isVisible());
        EXPECT_EQ(reports().selectedReportId(), QStringLiteral("gstr3b"));
        EXPECT_EQ(page.currentView(), page.gstr3bView());
        // Tries the boundary: 600 was narrow, and at exactly 768 the page counts as wide and the
        // refresh button's tooltip becomes longer.
        page.resize(768, 800);
        settle();
        EXPECT_TRUE(page.isWide()) << "768 is wide";
        EXPECT_EQ(page.refreshButton()->toolTip(), QStringLiteral("Refresh Report"));
    }

    settings().setSidebarMode(SidebarMode::pages);
    AppShell shell;
    navigation().navigateTo(QStringLiteral("/reports"));
    showActive(shell, 1280, 900);
    // The sidebar's buttons are found by object name, made of a fixed prefix and the report's id.
    // Renaming either one breaks this lookup.
    auto* entry = shell.findChild<QPushButton*>(QStringLiteral("sidebar_report_document_summary"));
    ASSERT_NE(entry, nullptr);
    QTest::mouseClick(entry, Qt::LeftButton);
    settle();
    auto* page = shell.findChild<ReportsPage*>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->currentView(), page->documentSummaryView());
}

// Walks through reports that have no view of their own on this page and checks the group shown,
// the button's label and the route it opens.
TEST_F(ReportsPageTest, APlaceholderLeadsToTheScreenThatHoldsTheReport) {
    struct Case {
        const char* id;
        const char* group;
        const char* label;
        const char* route;
    };
    const QList<Case> cases{
        {"expiry", "INVENTORY", "Open Inventory & Stock Management", "/inventory"},
        {"customer_outstanding", "PARTIES", "Open Customer Balances", "/dues"},
        {"supplier_outstanding", "PARTIES", "Open Supplier Payables", "/dues"},
        {"profit_and_loss", "FINANCIAL", "Open Financial Ledgers", "/ledger"},
    };
    ReportsPage page;
    showActive(page, 1280, 900);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Goes back to the reports route before each case. Two neighbouring cases both lead to
        // "/dues", so without this the second would pass even if its button did nothing.
        navigation().resetTo(QStringLiteral("/reports"));
        reports().selectReport(QString::fromUtf8(c.id));
        settle();
        ASSERT_EQ(page.currentView(), page.placeholder());
        QStringList texts;
        for (const QLabel* label : page.placeholder()->findChildren<QLabel*>())
            texts << label->text();
        EXPECT_TRUE(texts.contains(QString::fromUtf8(c.group)));
        EXPECT_EQ(page.placeholder()->openButton()->text(), QString::fromUtf8(c.label).replace("&", "&&"))
            << "an & is shown, not taken as a shortcut mark";
        QTest::mouseClick(page.placeholder()->openButton(), Qt::LeftButton);
        EXPECT_EQ(navigation().currentRoute(), QString::fromUtf8(c.route));
    }
}

// "Generating…" for a second, then the outcome: a success stays until its OK, a refusal goes by itself.
TEST_F(ReportsPageTest, ExportTellsItsOutcomeBehindTheGeneratingMessage) {
    ReportsPage page;
    showActive(page, 1280, 900);
    QTest::mouseClick(page.exportButton(), Qt::LeftButton);
    ASSERT_NE(SnackBar::current(&page), nullptr);
    EXPECT_EQ(SnackBar::current(&page)->message(), QStringLiteral("Generating CSV export..."));
    // The outcome is held back for the 1000 ms that the first message is shown. The fake timers
    // let that time pass at once, and the bar is fetched again because the message is now another
    // one.
    timers.advanceMs(1000);
    settle();
    SnackBar* done = SnackBar::current(&page);
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->message(), QStringLiteral("Report exported and opened successfully."));
    EXPECT_EQ(done->kind(), SnackBar::Kind::success);
    ASSERT_NE(done->actionButton(), nullptr);
    timers.advanceMs(10000);
    settle();
    // Compares pointers, so it is the same bar that is still up after ten seconds, not a later one
    // with equal text.
    EXPECT_EQ(SnackBar::current(&page), done);
    QTest::mouseClick(done->actionButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(SnackBar::current(&page), nullptr);
    EXPECT_EQ(launcher.opened().size(), 1);

    // A GSTR-3B that never loaded has nothing to export.
    AppDatabase::instance().database()->execute(QStringLiteral("DROP TABLE purchase_items"));
    // GSTR-3B is selected for the first time in this test after the table it needs is gone, so the
    // load fails with no earlier figures to fall back on.
    reports().selectReport(QStringLiteral("gstr3b"));
    settle();
    EXPECT_EQ(page.gstr3bView()->states()->state(), ReportStateStack::State::error);
    QTest::mouseClick(page.exportButton(), Qt::LeftButton);
    timers.advanceMs(1000);
    settle();
    ASSERT_NE(SnackBar::current(&page), nullptr);
    EXPECT_EQ(SnackBar::current(&page)->message(), QStringLiteral("No data to export."));
    EXPECT_EQ(SnackBar::current(&page)->kind(), SnackBar::Kind::failure);
    timers.advanceMs(4000);
    settle();
    EXPECT_EQ(SnackBar::current(&page), nullptr);
    // Still one file handed to the launcher, the one from the successful export: the refused
    // export opened nothing.
    EXPECT_EQ(launcher.opened().size(), 1);
}

// Six exports on GSTR-1 leave one message waiting for its OK, and it leaves with GSTR-1: GSTR-3B's
// tables are never under it.
TEST_F(ReportsPageTest, AnExportsMessageLeavesWithItsReport) {
    ReportsPage page;
    showActive(page, 1280, 900);
    reports().selectReport(QStringLiteral("gstr1"));
    settle();
    // Each round runs the full second, so all six exports finish and six files reach the launcher.
    // Dismissing one message must then leave none, which shows that successes replace each other
    // and don't queue.
    for (int i = 0; i < 6; ++i) {
        QTest::mouseClick(page.exportButton(), Qt::LeftButton);
        timers.advanceMs(1000);
        settle();
    }
    SnackBar* saved = SnackBar::current(&page);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->message(), QStringLiteral("Report exported and opened successfully."));
    EXPECT_EQ(launcher.opened().size(), 6);
    QTest::mouseClick(saved->actionButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(SnackBar::current(&page), nullptr) << "no older message waited behind the newest";

    QTest::mouseClick(page.exportButton(), Qt::LeftButton);
    timers.advanceMs(1000);
    settle();
    ASSERT_NE(SnackBar::current(&page), nullptr);
    reports().selectReport(QStringLiteral("gstr3b"));
    settle();
    EXPECT_EQ(SnackBar::current(&page), nullptr);
    // A further minute is let pass, so a message that was merely postponed by the change of report
    // would have had time to come back.
    timers.advanceMs(60000);
    settle();
    EXPECT_EQ(SnackBar::current(&page), nullptr);
}

// Checks the loading face at two moments: inside the provider's change signal and after the click
// has returned.
TEST_F(ReportsPageTest, TheLoadingStateIsOnScreenWhileALoadRuns) {
    ReportsPage page;
    showActive(page, 1280, 900);
    QList<ReportStateStack::State> seen;
    // Connected after the page is up. Qt calls directly connected slots in the order they were
    // connected, so a slot the page connected earlier has already switched the face when this one
    // looks at it.
    QObject::connect(&reports(), &ReportsProvider::changed, &page, [&] {
        if (reports().isLoading())
            seen << page.gstSummaryView()->states()->state();
    });
    QTest::mouseClick(page.refreshButton(), Qt::LeftButton);
    // There is no settle() after the click, since the state to be seen is the one before the
    // database's answer has been taken.
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen.first(), ReportStateStack::State::loading);
    // The figures are read on the database worker: the face stays until their answer is taken.
    EXPECT_EQ(page.gstSummaryView()->states()->state(), ReportStateStack::State::loading);
    ASSERT_TRUE(waitForDatabaseReads());
    EXPECT_EQ(page.gstSummaryView()->states()->state(), ReportStateStack::State::content);
}

// Writes pictures for looking at; the checks here are just that the files could be saved. The wide
// page is taken in both themes and the narrow one in light.
TEST_F(ReportsPageTest, WritesScreenshotsOfTheFourViews) {
    const QString folder = screenshots();
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        AppTheme::apply(*qApp, mode);
        const QString theme = mode == ThemeMode::dark ? QStringLiteral("dark") : QStringLiteral("light");
        for (const char* id : {"gst_summary", "gstr1", "gstr3b", "document_summary"}) {
            reports().selectReport(QString::fromUtf8(id));
            for (int width : {1280, 600}) {
                if (width == 600 && mode == ThemeMode::dark)
                    continue;
                // A new page is built for each width, after the report is chosen in the provider,
                // so it opens on that report. The names combine id, theme and width, as in
                // reports_gstr1_light_narrow.png.
                ReportsPage page;
                showActive(page, width, 900);
                const QString name = QStringLiteral("/reports_%1_%2%3.png")
                                         .arg(QString::fromUtf8(id), theme,
                                              width == 600 ? QStringLiteral("_narrow") : QString());
                EXPECT_TRUE(page.grab().save(folder + name)) << name.toStdString();
            }
            if (QLatin1String(id) == QLatin1String("gstr1")) {
                // Each GSTR-1 table on a common laptop screen; the nil-rated one in both themes.
                ReportsPage page;
                showActive(page, 1366, 768);
                for (int tab = 0; tab < ReportsProvider::gstr1TabCount; ++tab) {
                    if (mode == ThemeMode::dark && tab != ReportsProvider::nilRatedTab &&
                        tab != ReportsProvider::b2cLargeTab)
                        continue;
                    reports().setGstr1TabIndex(tab);
                    settle();
                    const QString name =
                        QStringLiteral("/reports_gstr1_table%1_%2_1366x768.png").arg(tab).arg(theme);
                    EXPECT_TRUE(page.grab().save(folder + name)) << name.toStdString();
                }
                // The tab index lives in the provider and not in the page. Without this reset the
                // dark round would take its wide GSTR-1 picture on the last table instead of the
                // B2B one.
                reports().setGstr1TabIndex(ReportsProvider::b2bTab);
            }
            if (QLatin1String(id) == QLatin1String("gstr3b")) {
                ReportsPage page;
                showActive(page, 1366, 768);
                const QString name = QStringLiteral("/reports_gstr3b_%1_1366x768.png").arg(theme);
                EXPECT_TRUE(page.grab().save(folder + name)) << name.toStdString();
            }
        }
    }
}

// Each report's body takes the keyboard: Tab goes on from the header's buttons and the date chips into
// it, where it wears the focus ring in both themes, and there the arrow and page keys scroll it as the
// wheel does (GSTR-3B's body showed no sign of the keyboard).
TEST_F(ReportsPageTest, TabReachesEachReportsBodyWhichRingsAndScrollsByTheArrowAndPageKeys) {
    // Each case pairs a report's id with a function that finds its state stack, since every view
    // is reached through its own accessor on the page.
    const struct {
        const char* id;
        std::function<ReportStateStack*(ReportsPage&)> states;
        bool scrolls; // taller than the page at 1366x600
    } cases[] = {
        {"gst_summary", [](ReportsPage& page) { return page.gstSummaryView()->states(); }, true},
        {"gstr1", [](ReportsPage& page) { return page.gstr1View()->states(); }, false},
        {"gstr3b", [](ReportsPage& page) { return page.gstr3bView()->states(); }, true},
        {"document_summary", [](ReportsPage& page) { return page.documentSummaryView()->states(); }, false}};
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        AppTheme::apply(*qApp, mode);
        const QString theme = mode == ThemeMode::dark ? QStringLiteral("dark") : QStringLiteral("light");
        ReportsPage page;
        showActive(page, 1366, 600);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.id) + " " + theme.toStdString());
            reports().selectReport(QString::fromUtf8(c.id));
            settle();
            ReportStateStack* states = c.states(page);
            ASSERT_EQ(states->state(), ReportStateStack::State::content);
            PullToRefreshArea* body = states->contentArea();
            // Tabbing starts from the refresh button in the header. The limit of 30 presses makes
            // a body that can't be reached fail at the check below instead of looping without end.
            page.refreshButton()->setFocus(Qt::TabFocusReason);
            for (int i = 0; i < 30 && QApplication::focusWidget() != body; ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), body);
            // Steps back off the body, so it doesn't already hold the focus when expectTabRings()
            // is called for it.
            QTest::keyClick(body, Qt::Key_Tab, Qt::ShiftModifier);
            expectTabRings(body, QStringLiteral("report_body_%1_%2").arg(QString::fromUtf8(c.id), theme));
            QScrollBar* bar = body->verticalScrollBar();
            // A maximum of 0 means that the body fits the page and has nowhere to scroll. The flag
            // is checked in both directions, so a body that grows or shrinks past the page's
            // height shows up here before the scrolling part is skipped or run.
            ASSERT_EQ(bar->maximum() > 0, c.scrolls) << bar->maximum();
            if (!c.scrolls)
                continue;
            bar->setValue(0);
            QTest::keyClick(body, Qt::Key_Down);
            const int stepped = bar->value();
            EXPECT_GT(stepped, 0);
            QTest::keyClick(body, Qt::Key_PageDown);
            EXPECT_GT(bar->value(), stepped);
            // The way back undoes one page and one step and must end at 0. The limits of the bar
            // don't disturb this: with a range of 100, a step of 20 and a page of 500, the values
            // run 20, 100, 0 and 0.
            QTest::keyClick(body, Qt::Key_PageUp);
            QTest::keyClick(body, Qt::Key_Up);
            EXPECT_EQ(bar->value(), 0);
        }
    }
}
