/*
 * Opens list and report screens over rows with long names and large amounts, and checks that
 * figures, dates, codes and column titles are painted whole. SetUp inserts the common rows, and
 * some tests add their own through the purchase, sale and return fixtures before a shell is built.
 * eachLook then calls a check for each theme and size; the check routes, builds a shell, takes the
 * table that shownTable finds and asks cutCells for the texts that do not fit, an empty list
 * meaning that none is cut. Where a cut is allowed, a help event sent to the table brings up the
 * tooltip, which must hold the whole text.
 */
#include "core/database/app_database.h"
#include "core/database/sql_connection.h"
#include "core/theme/app_theme.h"
#include "core/widgets/cell_delegate.h"
#include "core/widgets/data_table.h"
#include "core/widgets/tab_bar_with_counts.h"
#include "core/widgets/weighted_header_view.h"
#include "features/reports/presentation/models/report_table_model.h"
#include "features/reports/presentation/providers/reports_provider.h"
#include "navigation/app_shell.h"
#include "navigation/shell_fixture.h"
#include "support/catalogue_fixture.h"
#include "support/cut_cells.h"
#include "support/purchase_fixture.h"
#include "support/return_fixture.h"
#include "support/sale_fixture.h"

#include <QDir>
#include <QHelpEvent>
#include <QPixmap>
#include <QScrollBar>
#include <QToolTip>

#include <functional>

namespace {
// Each list screen at the two screen sizes shops use, with the labelled sidebar open, in both
// themes: no date, document number, reference, amount or code is cut or wraps, measured in the
// font each cell is painted in, and every column title reads whole.
class TableCellsFitTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        // The clock stands on the day the sales below are dated, so a page that goes by today's
        // date finds them current.
        clock.setNow(QDateTime(QDate(2026, 12, 25), QTime(10, 0)));
        auto db = AppDatabase::instance().database();
        db->insert(QStringLiteral("customers"),
                   RowMap{{"id", "C1"},
                          {"name", "Sri Lakshmi Venkateswara General & Provision Stores"},
                          {"phone", "9876543210"}});
        // Long values in name, contact and e-mail compete for the width with the phone and GSTIN,
        // which must stay whole. A later test marks this supplier as deleted to give the columns
        // room.
        db->insert(QStringLiteral("suppliers"),
                   RowMap{{"id", "V1"},
                          {"name", "Bharat Wholesale Grains & Pulses Distributors Pvt Ltd"},
                          {"contact_person", "Ramakrishnan Subramaniam"},
                          {"phone", "+91 98450 12345"},
                          {"email", "orders@bharatwholesale.example"},
                          {"gstin", "29ABCDE1234F1Z5"},
                          {"state_code", "29"},
                          {"state_name", "Karnataka"}});
        const QStringList products = {"Basmati Rice Premium Long Grain 25kg", "Bath Soap 100g Sandalwood",
                                      "Sunflower Oil 5L Jar"};
        // Six-digit prices with decimals, five-digit stock and long batch numbers make the figure
        // columns wide, while the long names need the same room.
        for (int i = 0; i < products.size(); ++i) {
            const QString id = QStringLiteral("P%1").arg(i);
            db->insert(
                QStringLiteral("products"),
                RowMap{{"id", id}, {"name", products[i]}, {"sku", QStringLiteral("SKU-RICE-00%1").arg(i)}});
            db->insert(QStringLiteral("product_batches"),
                       RowMap{{"id", QStringLiteral("B%1").arg(i)},
                              {"product_id", id},
                              {"batch_number", QStringLiteral("LOT-2026-12-00%1").arg(i)},
                              {"selling_price", 125999.5 + i},
                              {"cost_price", 99000.0},
                              {"current_stock", 12500.0 + i}});
        }
        // Three sales with the same amounts and numbers ending in 1 to 3: 507966.10 taxable and
        // 91433.90 tax make 599400.00. Each also gets a line, a ledger entry and a purchase, so
        // one pass fills several screens.
        for (int i = 1; i <= 3; ++i) {
            const QString sale = QStringLiteral("S%1").arg(i);
            const QString number = QStringLiteral("INV-WV6-000000%1").arg(i);
            db->insert(QStringLiteral("sales"), RowMap{{"id", sale},
                                                       {"invoice_number", number},
                                                       {"sale_date", "2026-12-25"},
                                                       {"customer_id", "C1"},
                                                       {"payment_method", "credit"},
                                                       {"taxable_amount", 507966.1},
                                                       {"total_amount", 599400.0},
                                                       {"base_amount", 507966.1},
                                                       {"tax_amount", 91433.9}});
            db->insert(QStringLiteral("sale_items"), RowMap{{"id", QStringLiteral("L%1").arg(i)},
                                                            {"sale_id", sale},
                                                            {"product_id", "P0"},
                                                            {"batch_id", "B0"},
                                                            {"quantity", 4.0},
                                                            {"unit_price", 126991.53},
                                                            {"subtotal", 507966.1}});
            // The entry repeats the sale's invoice number as its reference and its total as the
            // debit, so the ledger has to fit the same wide values.
            db->insert(
                QStringLiteral("ledger_entries"),
                RowMap{{"id", QStringLiteral("E%1").arg(i)},
                       {"date", "2026-12-25"},
                       {"reference", number},
                       {"account", "Accounts Receivable"},
                       {"description", "Credit sale to Sri Lakshmi Venkateswara General & Provision Stores"},
                       {"debit", 599400.0}});
            // 1062966.53 taxable and 191333.97 tax make 1254300.50, a seven-digit total and so the
            // widest amount among these rows.
            db->insert(QStringLiteral("purchases"),
                       RowMap{{"id", QStringLiteral("U%1").arg(i)},
                              {"supplier_id", "V1"},
                              {"invoice_number", QStringLiteral("SSD/2026-27/00123%1").arg(i)},
                              {"purchase_date", "2026-12-24"},
                              {"taxable_amount", 1062966.53},
                              {"total_amount", 1254300.5},
                              {"base_amount", 1062966.53},
                              {"tax_amount", 191333.97},
                              {"status", "completed"},
                              {"payment_method", "bank"}});
        }
        // A quarter of sale S1, as if one of its four units came back: 126991.53 + 22858.47 =
        // 149850.00, and 4 x 149850 = 599400.
        db->insert(QStringLiteral("sales_returns"),
                   RowMap{{"id", "R1"},
                          {"sale_id", "S1"},
                          {"return_number", "CN-WV6-0000001"},
                          {"return_date", "2026-12-25"},
                          {"original_invoice_number", "INV-WV6-0000001"},
                          {"customer_name_snapshot", "Sri Lakshmi Venkateswara"},
                          {"total_amount", 149850.0},
                          {"base_amount", 126991.53},
                          {"tax_amount", 22858.47},
                          {"status", "completed"}});
    }
    void TearDown() override {
        AppTheme::apply(*qApp, ThemeMode::light);
        ShellFixture::TearDown();
    }

    // The labelled sidebar open, in `theme`.
    void useLook(ThemeMode theme) {
        AppTheme::apply(*qApp, theme);
        // The stored mode is kept in step with the applied look, so a shell built afterwards finds
        // the same theme in both places.
        settings().setThemeMode(theme);
        settings().setSidebarMode(SidebarMode::pages);
        settings().setSidebarOpen(true);
    }
    // Both themes at both screen sizes, the sidebar open: `check` is given each look in turn.
    void eachLook(const std::function<void(ThemeMode theme, const QSize& size)>& check) {
        // Four calls in all, with no shell built here: `check` builds its own after the look is
        // set. A failed ASSERT inside `check` leaves only that call, so the remaining looks still
        // run.
        for (const ThemeMode theme : {ThemeMode::light, ThemeMode::dark}) {
            useLook(theme);
            for (const QSize& size : {QSize(1366, 768), QSize(1920, 1080)})
                check(theme, size);
        }
    }
    // The sales list at the smaller size in the light theme gives "table_sales_1366x768_light".
    // Size and theme are part of the name so that the four pictures of a screen do not overwrite
    // one another.
    static QString shotName(const QString& screen, const QSize& size, ThemeMode theme) {
        return QStringLiteral("table_%1_%2x%3_%4")
            .arg(screen)
            .arg(size.width())
            .arg(size.height())
            .arg(theme == ThemeMode::dark ? "dark" : "light");
    }
    // Every shown column's title reads whole on at most two lines and its cells read whole, but for
    // those of `cut`; how many columns are shown.
    static int expectShownColumnsWhole(const DataTable& table, int cut) {
        // The checks are EXPECTs, so one bad column does not hide the next and the count still
        // comes back complete. The title of column `cut` is checked like the others; only its
        // cells are excused.
        int shown = 0;
        for (int column = 0; column < table.model()->columnCount(); ++column) {
            if (table.isColumnHidden(column))
                continue;
            ++shown;
            const QString title = table.model()->headerData(column, Qt::Horizontal).toString();
            // The header's lines joined by single spaces equal the model's title only if it was
            // broken between words and nothing was shortened.
            const QStringList lines = table.weightedHeader()->titleLines(column);
            EXPECT_EQ(lines.join(QLatin1Char(' ')), title) << "the title reads whole";
            EXPECT_LE(lines.size(), 2) << title.toStdString();
            if (column != cut) {
                EXPECT_EQ(cutCells(table, column).join(" | ").toStdString(), "") << title.toStdString();
            }
        }
        return shown;
    }
    // Compares the start of the title, so "Tax" would fit both "Taxable" and "Tax (GST)" and the
    // leftmost shown column would win; pass enough of the title to tell them apart. Hidden columns
    // are passed over, and -1 means that none fits.
    static int columnTitled(const DataTable& table, const QString& title) {
        for (int column = 0; column < table.model()->columnCount(); ++column)
            if (!table.isColumnHidden(column) &&
                table.model()->headerData(column, Qt::Horizontal).toString().startsWith(title))
                return column;
        return -1;
    }
    // Hidden and empty tables are passed over. A table whose rows have not arrived yet counts as
    // empty, so callers let showActive or settle() finish first; null means that no table has
    // anything to measure.
    static DataTable* shownTable(const QWidget& scope) {
        for (DataTable* table : scope.findChildren<DataTable*>())
            if (table->isVisible() && table->model() && table->model()->rowCount() > 0)
                return table;
        return nullptr;
    }
    static void save(QWidget& shell, const QString& name) {
        const QString folder = QStringLiteral(RETAIL_BINARY_DIR "/screenshots");
        QDir().mkpath(folder);
        shell.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    }
};

// `route` and `returnsTab` say how to reach the table: returns share /sales with the sales and
// stand on its second tab. `wholeTitles` lists the columns whose cells must read whole, by the
// start of their titles; other columns may have cut cells.
struct Screen {
    const char* name;
    const char* route;
    bool returnsTab;
    QStringList wholeTitles;
};
} // namespace

TEST_F(TableCellsFitTest, NumbersDatesAndTitlesReadWholeAtBothScreenSizes) {
    const QList<Screen> screens = {
        {"sales", "/sales", false, {"Invoice #", "Date", "Taxable", "Tax (GST)", "Total", "Mode"}},
        {"returns", "/sales", true, {"Return / Credit Note #", "Return Date", "Orig. Invoice #", "Refund"}},
        {"ledger", "/ledger", false, {"DATE", "REFERENCE", "DEBIT", "CREDIT", "NET (DR - CR)"}},
        {"purchases", "/purchases", false, {"Invoice #", "Date", "Taxable", "Tax (GST)", "Total", "Status"}},
        {"suppliers", "/suppliers", false, {"PHONE", "STATE", "GSTIN / REG TYPE", "STATUS"}},
        {"pos", "/pos", false, {"Batch", "Stock", "Price"}},
    };
    eachLook([&](ThemeMode theme, const QSize& size) {
        for (const Screen& screen : screens) {
            const QString name = shotName(QLatin1String(screen.name), size, theme);
            SCOPED_TRACE(name.toStdString());
            // Routed before the shell is built, so that the shell comes up on this screen.
            navigation().navigateTo(QString::fromLatin1(screen.route));
            AppShell shell;
            showActive(shell, size.width(), size.height());
            if (screen.returnsTab) {
                auto* tabs = shell.findChild<TabBarWithCounts*>();
                ASSERT_NE(tabs, nullptr);
                tabs->setCurrentIndex(1);
            }
            // Changing the tab may bring another table forward, and its rows have to arrive before
            // shownTable looks for them.
            settle();
            DataTable* table = shownTable(shell);
            ASSERT_NE(table, nullptr);
            // Saved before the checks, so that there is a picture of a look that fails them.
            save(shell, name);
            for (const QString& title : screen.wholeTitles) {
                const int column = columnTitled(*table, title);
                ASSERT_GE(column, 0) << title.toStdString();
                EXPECT_EQ(cutCells(*table, column).join(" | ").toStdString(), "") << title.toStdString();
            }
            // Titles are held to the rule in all shown columns, also in those left out of
            // `wholeTitles` because their cells may be cut.
            for (int column = 0; column < table->model()->columnCount(); ++column) {
                if (table->isColumnHidden(column))
                    continue;
                const QString title = table->model()->headerData(column, Qt::Horizontal).toString();
                const QStringList lines = table->weightedHeader()->titleLines(column);
                EXPECT_EQ(lines.join(QLatin1Char(' ')), title) << "the title reads whole";
                EXPECT_LE(lines.size(), 2) << title.toStdString();
            }
            // The scroll bar's maximum is 0 when there is nothing to scroll to, that is, when the
            // columns together are no wider than the viewport.
            EXPECT_EQ(table->horizontalScrollBar()->maximum(), 0) << "everything fits without scrolling";
        }
    });
}

// A name cut to make room for the figures shows whole in its tooltip; one that fits has none.
TEST_F(TableCellsFitTest, ACutNameShowsWholeInItsTooltip) {
    settings().setSidebarMode(SidebarMode::pages);
    settings().setSidebarOpen(true);
    navigation().navigateTo(QStringLiteral("/pos"));
    AppShell shell;
    showActive(shell, 1366, 768);
    DataTable* table = shownTable(shell);
    ASSERT_NE(table, nullptr);
    const int column = columnTitled(*table, QStringLiteral("Product / SKU"));
    ASSERT_GE(column, 0);
    // Counts the rows that were cut, so that the test can tell at its end whether the tooltip was
    // ever put to the proof.
    int cutRows = 0;
    for (int row = 0; row < table->model()->rowCount(); ++row) {
        const QModelIndex index = table->model()->index(row, column);
        const QPoint at = table->visualRect(index).center();
        // An item view handles help events on its viewport, and visualRect gives viewport
        // coordinates, so the event goes there and not to the table. sendEvent delivers at once,
        // so the tooltip can be read straight after it.
        QHelpEvent help(QEvent::ToolTip, at, table->viewport()->mapToGlobal(at));
        QApplication::sendEvent(table->viewport(), &help);
        const QString name = index.data().toString();
        // cutCells reports on the whole column; the filter narrows that to this row. This works by
        // text because none of the three product names contains another.
        const bool cut = !cutCells(*table, column).filter(name).isEmpty();
        cutRows += cut ? 1 : 0;
        // The text is wrapped in a qt tag, which makes Qt treat it as rich text. For a name that
        // fits, the tip of an earlier row may take a moment to go, so the test waits for it to
        // hide.
        if (cut)
            EXPECT_EQ(QToolTip::text(), QStringLiteral("<qt>") + name + QStringLiteral("</qt>"));
        else
            EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); })) << name.toStdString();
    }
    // With no cut name, the comparison with the tooltip would not have run at all.
    EXPECT_GT(cutRows, 0) << "the fixture's long names are cut at this width";
}

// What a shop owner reads after a day of buying, selling, a return and a transfer that came back:
// the movements' types and the remarks the program writes, and a supplier's name where the columns
// beside it have room, read whole at both screen sizes with the sidebar open, in both themes.
TEST_F(TableCellsFitTest, MovementsAndSupplierNamesReadWholeAtBothScreenSizes) {
    PurchaseFixture::registration(QStringLiteral("33"), QStringLiteral("33AAFCM1234B1ZK"));
    const Supplier madurai =
        PurchaseFixture::supplier(QStringLiteral("Madurai Pulses Traders"), QStringLiteral("33"));
    // The steps build on one another: the product opens with 40 in stock, a bill adds a second
    // batch, three are sold and one of those comes back. Each leaves a movement for the inventory
    // list.
    NewProduct toorDal = CatalogueFixture::draft(QStringLiteral("TOOR-DAL-1KG"));
    toorDal.name = QStringLiteral("Toor Dal 1kg");
    toorDal.gstRate = 5;
    toorDal.sellingPrice = 140;
    toorDal.openingStock = 40;
    const Product dal = CatalogueFixture::create(toorDal);
    PurchaseFixture::cashBill(*madurai.id,
                              {PurchaseFixture::newBatch(dal, QStringLiteral("LOT-2026-12-001"), 10, 380)},
                              QStringLiteral("MPT/501"));
    const Sale sale = SaleFixture::cashSale({{dal, dal.batches.first(), 3}});
    ReturnFixture::returnLine(sale, 0, 1, QStringLiteral("damaged"));
    // A transfer the partner turned down puts its stock back; it arrives by a pull.
    AppDatabase::instance().database()->insert(
        QStringLiteral("inventory_movements"),
        RowMap{{"id", "M-RESTORED"},
               {"product_id", *dal.id},
               {"batch_id", *dal.batches.first().id},
               {"type", "transfer_restored"},
               {"reference_type", "partner_transfer"},
               {"reference_id", "T-1"},
               {"adjustment_direction", "in"},
               {"approval_status", "approved"},
               {"quantity", 2.0},
               {"remarks", "Stock restored: Transfer rejected by partner. Reason: Wrong grade"},
               {"date", "2026-12-25T11:00:00"}});
    // The suppliers beside Madurai's have short contacts and no e-mail: their columns have room.
    AppDatabase::instance().database()->execute(
        QStringLiteral("UPDATE suppliers SET deleted_at = 1 WHERE id = 'V1'"));

    // A screen with two kinds of demand: columns that must be whole throughout, and single texts
    // that must be whole even in a column where others may be cut.
    struct View {
        const char* name;
        const char* route;
        // Columns whose every cell reads whole, by title.
        QStringList wholeColumns;
        // Cells that read whole wherever they stand, by text: what the program writes itself (a
        // partner's typed reason may be cut, with its tooltip).
        QStringList wholeCells;
    };
    // The remarks column is not among the whole ones, since the restored transfer's remark carries
    // the partner's own words. The texts the program writes there are listed as cells instead.
    const QList<View> views = {
        {"inventory",
         "/inventory",
         {"DATE", "MOVEMENT TYPE", "BATCH", "QTY CHANGE"},
         {"Purchase MPT/501", "Sales return"}},
        {"suppliers_named", "/suppliers", {"PHONE", "STATE", "GSTIN / REG TYPE"}, {"Madurai Pulses Traders"}},
    };
    eachLook([&](ThemeMode theme, const QSize& size) {
        for (const View& view : views) {
            const QString name = shotName(QLatin1String(view.name), size, theme);
            SCOPED_TRACE(name.toStdString());
            navigation().navigateTo(QString::fromLatin1(view.route));
            AppShell shell;
            showActive(shell, size.width(), size.height());
            settle();
            DataTable* table = shownTable(shell);
            ASSERT_NE(table, nullptr);
            save(shell, name);
            for (const QString& title : view.wholeColumns) {
                const int column = columnTitled(*table, title);
                ASSERT_GE(column, 0) << title.toStdString();
                EXPECT_EQ(cutCells(*table, column).join(" | ").toStdString(), "") << title.toStdString();
            }
            // The column of such a text is not named, so all shown columns are gone through; no
            // cut cell in them may contain it.
            for (const QString& text : view.wholeCells) {
                for (int column = 0; column < table->model()->columnCount(); ++column) {
                    if (!table->isColumnHidden(column)) {
                        EXPECT_TRUE(cutCells(*table, column).filter(text).isEmpty()) << text.toStdString();
                    }
                }
            }
            for (int column = 0; column < table->model()->columnCount(); ++column) {
                if (table->isColumnHidden(column))
                    continue;
                const QString title = table->model()->headerData(column, Qt::Horizontal).toString();
                EXPECT_EQ(table->weightedHeader()->titleLines(column).join(QLatin1Char(' ')), title)
                    << "the title reads whole";
            }
            EXPECT_EQ(table->horizontalScrollBar()->maximum(), 0) << "everything fits without scrolling";
        }
    });
}

// A movement's remarks cut at a narrow width show whole, with its reference, in the tooltip.
TEST_F(TableCellsFitTest, ACutRemarkShowsWholeInItsTooltip) {
    const Product dal = CatalogueFixture::product(QStringLiteral("TOOR-DAL-1KG"), 40, 140, 5);
    const Supplier madurai =
        PurchaseFixture::supplier(QStringLiteral("Madurai Pulses Traders"), QStringLiteral("33"));
    // The bill's number is what the row is found by further down, and its batch number has to
    // appear in the tooltip.
    PurchaseFixture::cashBill(*madurai.id,
                              {PurchaseFixture::newBatch(dal, QStringLiteral("LOT-2026-12-001"), 10, 380)},
                              QStringLiteral("MPT/501"));
    settings().setSidebarMode(SidebarMode::pages);
    settings().setSidebarOpen(true);
    navigation().navigateTo(QStringLiteral("/inventory"));
    AppShell shell;
    showActive(shell, 1366, 768);
    DataTable* table = shownTable(shell);
    ASSERT_NE(table, nullptr);
    const int column = columnTitled(*table, QStringLiteral("REMARKS / REFERENCE"));
    ASSERT_GE(column, 0);
    // Narrow enough to cut the remark whatever share of the window the column had. It is set after
    // the shell has settled, so that the first layout does not replace it.
    table->setColumnWidth(column, 120);
    // The row is looked for by the bill's number, because the list also holds the movement of the
    // opening stock. With more than one match the last is kept, and -1 means none.
    int row = -1;
    for (int r = 0; r < table->model()->rowCount(); ++r)
        if (table->model()->index(r, column).data().toString().contains(QStringLiteral("MPT/501")))
            row = r;
    ASSERT_GE(row, 0);
    const QModelIndex index = table->model()->index(row, column);
    const QPoint at = table->visualRect(index).center();
    QHelpEvent help(QEvent::ToolTip, at, table->viewport()->mapToGlobal(at));
    QApplication::sendEvent(table->viewport(), &help);
    // The tooltip joins two texts with a line break: the reference first, then the stored remark
    // with the batch number, which the narrow cell has no room for.
    EXPECT_EQ(QToolTip::text(),
              QStringLiteral("<qt>Ref: Purchase MPT/501<br/>Purchase Invoice MPT/501 (Batch: "
                             "LOT-2026-12-001)</qt>"));
}

// GSTR-1's credit notes, a registered buyer's in the shop's state and one's in another, at both screen
// sizes with the sidebar open, in both themes: every figure, number, date and GSTIN reads whole without
// scrolling sideways; only the buyer's long name is cut, whole in its tooltip.
TEST_F(TableCellsFitTest, Gstr1CreditNotesReadWholeAtBothScreenSizes) {
    // ShellFixture's registry holds no ReportsProvider, so it is added before a shell shows the
    // reports page and before the test asks the registry for it.
    registry->add<ReportsProvider>();
    PurchaseFixture::registration(QStringLiteral("10"));
    const Product tea = CatalogueFixture::product(QStringLiteral("TEA-ASSAM-1KG"), 500, 11850.5, 18);
    const QString longName = QStringLiteral("Sri Lakshmi Venkateswara General & Provision Stores");
    // The first buyer has the shop's own state code, 10, and the second has 29. Under GST a sale
    // within the state bears central and state tax and one to another state bears integrated tax,
    // so both kinds of tax column get figures.
    const Customer local =
        PurchaseFixture::customer(longName, QStringLiteral("10"), QStringLiteral("10AAAPL1234C1ZT"));
    const Customer away = PurchaseFixture::customer(QStringLiteral("Karnataka Agro Traders"),
                                                    QStringLiteral("29"), QStringLiteral("29AAGCS1234K1Z7"));
    ReturnFixture::returnLine(SaleFixture::creditSale({{tea, tea.batches.first(), 40}}, *local.id), 0, 12);
    ReturnFixture::returnLine(SaleFixture::creditSale({{tea, tea.batches.first(), 30}}, *away.id), 0, 10);
    eachLook([&](ThemeMode theme, const QSize& size) {
        const QString name = shotName(QStringLiteral("gstr1_credit_notes"), size, theme);
        SCOPED_TRACE(name.toStdString());
        // Report and tab are chosen on the provider before the shell is built, so the page comes
        // up on the credit notes without a click.
        registry->get<ReportsProvider>().selectReport(QStringLiteral("gstr1"));
        registry->get<ReportsProvider>().setGstr1TabIndex(ReportsProvider::creditNotesTab);
        navigation().navigateTo(QStringLiteral("/reports"));
        AppShell shell;
        showActive(shell, size.width(), size.height());
        settle();
        DataTable* table = shownTable(shell);
        ASSERT_NE(table, nullptr);
        // One row for each return. The loop over the rows below relies on this count.
        ASSERT_EQ(table->model()->rowCount(), 2);
        save(shell, name);
        const int buyer = columnTitled(*table, QStringLiteral("Customer / GSTIN"));
        ASSERT_GE(buyer, 0);
        // Nine columns are expected on screen, so hiding one to gain room fails here just as a cut
        // figure does. Only the buyer's cells are excused, for the long name.
        EXPECT_EQ(expectShownColumnsWhole(*table, buyer), 9);
        // The GSTIN under each name reads whole; a cut name shows whole in its tooltip.
        const QFontMetrics small(AppTheme::current().textStyle(AppTheme::TextRole::bodySmall).font());
        for (int row = 0; row < 2; ++row) {
            const QModelIndex index = table->model()->index(row, buyer);
            const QString gstin = index.data(ReportTableModel::SecondLineRole).toString();
            // A GSTIN has 15 characters. Without this check an empty second line would pass the
            // width check below.
            EXPECT_EQ(gstin.size(), 15) << gstin.toStdString();
            // The room for text is the column's width less the padding on both sides. The second
            // line is measured here on its own, in the small body font, apart from the name above
            // it.
            EXPECT_LE(small.horizontalAdvance(gstin), table->columnWidth(buyer) - 2 * CellDelegate::padding)
                << gstin.toStdString();
            // Whether a name is cut depends on the window's size, so the tooltip is looked at only
            // for a row where it is.
            if (!cutCells(*table, buyer).filter(index.data().toString()).isEmpty()) {
                const QPoint at = table->visualRect(index).center();
                QHelpEvent help(QEvent::ToolTip, at, table->viewport()->mapToGlobal(at));
                QApplication::sendEvent(table->viewport(), &help);
                // The long name holds an ampersand, which has to be escaped in rich text, so the
                // expected text is escaped as well. The GSTIN follows on a line of its own.
                EXPECT_EQ(QToolTip::text(), QStringLiteral("<qt>") + index.data().toString().toHtmlEscaped() +
                                                QStringLiteral("<br/>") + gstin + QStringLiteral("</qt>"));
            }
        }
        EXPECT_EQ(table->horizontalScrollBar()->maximum(), 0) << "everything fits without scrolling";
    });
}

// GSTR-3B's outward supplies with the sidebar open, at both screen sizes and in both themes: every
// column is on screen without scrolling sideways, its title whole on at most two lines and its figures
// whole; only the long natures of supply are cut.
TEST_F(TableCellsFitTest, Gstr3bOutwardSuppliesFitWithTheSidebarOpen) {
    registry->add<ReportsProvider>();
    PurchaseFixture::registration(QStringLiteral("19"));
    const Product saree = CatalogueFixture::product(QStringLiteral("SAREE-TUSSAR"), 500, 118500.5, 12);
    const Customer away = PurchaseFixture::customer(QStringLiteral("Odisha Silk House"), QStringLiteral("21"),
                                                    QStringLiteral("21AAGCS1234K1ZN"));
    // One sale without a named buyer and one to a buyer in another state, so that tax within the
    // state and integrated tax both have amounts. At 118500.50 each, 40 pieces come to 4740020.00,
    // which makes the figures seven digits wide.
    SaleFixture::cashSale({{saree, saree.batches.first(), 40}});
    SaleFixture::creditSale({{saree, saree.batches.first(), 30}}, *away.id);
    eachLook([&](ThemeMode theme, const QSize& size) {
        const QString name = shotName(QStringLiteral("gstr3b_outward"), size, theme);
        SCOPED_TRACE(name.toStdString());
        // Only the report is chosen, with no tab: the outward supplies are the table the page is
        // expected to open with.
        registry->get<ReportsProvider>().selectReport(QStringLiteral("gstr3b"));
        navigation().navigateTo(QStringLiteral("/reports"));
        AppShell shell;
        showActive(shell, size.width(), size.height());
        settle();
        DataTable* table = shownTable(shell);
        ASSERT_NE(table, nullptr);
        save(shell, name);
        const int nature = columnTitled(*table, QStringLiteral("Nature of Supplies"));
        ASSERT_GE(nature, 0);
        ASSERT_GE(columnTitled(*table, QStringLiteral("Total Output Tax")), 0);
        // The number of shown columns equals the model's only if none is hidden, so the table may
        // not fit by leaving a column out.
        EXPECT_EQ(expectShownColumnsWhole(*table, nature), table->model()->columnCount())
            << "every column is on screen";
        EXPECT_EQ(table->horizontalScrollBar()->maximum(), 0) << "everything fits without scrolling";
        // The scroll bar speaks only for the table's own viewport. Mapping the last column's right
        // edge into the shell also shows that the table itself does not reach past the window.
        const QRect last = table->visualRect(table->model()->index(0, table->model()->columnCount() - 1));
        EXPECT_LE(table->viewport()->mapTo(&shell, last.topRight()).x(), shell.width())
            << "the last column is inside the window";
    });
}

// GSTR-1's HSN summary of a product with a long name, with the sidebar open, at both screen sizes and
// in both themes: every figure of the row is on screen without scrolling sideways; only the
// description gives way, cut with its whole text in the tooltip.
TEST_F(TableCellsFitTest, Gstr1HsnSummaryKeepsItsFiguresOnScreenBesideALongDescription) {
    registry->add<ReportsProvider>();
    PurchaseFixture::registration(QStringLiteral("03"));
    // The draft is changed before create() stores it. The name is long enough to compete with the
    // figures, and the opening stock of 500 covers the sale of 3.
    NewProduct input = CatalogueFixture::draft(QStringLiteral("ATTA-FAMILY"));
    input.name = QStringLiteral("Golden Harvest Premium Sharbati Whole Wheat Chakki Atta Family Value Pack "
                                "With Multigrain");
    input.hsnCode = QStringLiteral("11010000");
    input.openingStock = 500;
    const Product atta = CatalogueFixture::create(input);
    SaleFixture::cashSale({{atta, atta.batches.first(), 3}});
    eachLook([&](ThemeMode theme, const QSize& size) {
        const QString name = shotName(QStringLiteral("gstr1_hsn"), size, theme);
        SCOPED_TRACE(name.toStdString());
        registry->get<ReportsProvider>().selectReport(QStringLiteral("gstr1"));
        registry->get<ReportsProvider>().setGstr1TabIndex(ReportsProvider::hsnTab);
        navigation().navigateTo(QStringLiteral("/reports"));
        AppShell shell;
        showActive(shell, size.width(), size.height());
        settle();
        // Saved before the table is looked for, so a look in which no table is found leaves a
        // picture too.
        save(shell, name);
        DataTable* table = shownTable(shell);
        ASSERT_NE(table, nullptr);
        const int description = columnTitled(*table, QStringLiteral("Description"));
        ASSERT_GE(description, 0);
        // Eleven columns have to be on screen with titles and figures whole; the description alone
        // may have its cells cut.
        EXPECT_EQ(expectShownColumnsWhole(*table, description), 11);
        EXPECT_EQ(table->horizontalScrollBar()->maximum(), 0) << "everything fits without scrolling";
        // match() stops at its first hit by default, so the list holds one index or none, and a
        // size of 1 means that the product was found. Searching by name keeps the test free of the
        // order of the rows.
        const QModelIndexList found =
            table->model()->match(table->model()->index(0, description), Qt::DisplayRole, input.name);
        ASSERT_EQ(found.size(), 1);
        const QModelIndex index = found.first();
        // If the column has room for the whole description, there is no cut text for a tooltip to
        // complete.
        if (!cutCells(*table, description).isEmpty()) {
            const QPoint at = table->visualRect(index).center();
            QHelpEvent help(QEvent::ToolTip, at, table->viewport()->mapToGlobal(at));
            QApplication::sendEvent(table->viewport(), &help);
            // Compared as std::string so that a mismatch prints as readable text. This name holds
            // no character that rich text needs escaped, so it is expected as it was typed.
            EXPECT_EQ(QToolTip::text().toStdString(),
                      (QStringLiteral("<qt>") + input.name + QStringLiteral("</qt>")).toStdString());
        }
    });
}
