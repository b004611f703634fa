/*
 * Drives the dashboard page as a user sees it: rows are inserted by SQL, the page is shown, and
 * the tests read its tiles, labels, layout, colours and tooltips. The figures come from the
 * DashboardProvider in the fixture's registry, which loads when the page is first shown, on a
 * refresh or on a pull. Data therefore has to be in place before the page is shown, or be followed
 * by a refresh, and settle() has to run before the widgets are read. Several tests hold on to a
 * widget pointer to prove that the page updates in place.
 */
#include "features/dashboard/presentation/pages/dashboard_page.h"

#include "core/database/app_database.h"
#include "core/database/sql_connection.h"
#include "core/theme/app_theme.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/pull_to_refresh_area.h"
#include "features/dashboard/presentation/widgets/dashboard_tile.h"
#include "features/dashboard/presentation/widgets/dashboard_tile_grid.h"
#include "navigation/shell_fixture.h"
#include "support/colour_contrast.h"
#include "support/shown_tip.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QToolTip>

namespace {
class DashboardPageTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        // The date is pinned, so the sales that tests date 2 May 2026 lie thirteen days back on
        // whatever day the tests run.
        clock.setNow(QDateTime(QDate(2026, 5, 15), QTime(10, 0)));
        db = AppDatabase::instance().database();
    }
    void TearDown() override {
        // The theme belongs to the whole application and outlives the page, so it is put back to
        // light for the test that follows.
        AppTheme::apply(*qApp, ThemeMode::light);
        ShellFixture::TearDown();
    }

    // Collects label texts from the whole page or, given an object name, from that part of it. If
    // the named widget does not exist the list is empty, so the checks on it fail instead of
    // following a null pointer.
    QStringList labelTexts(const QWidget& root, const QString& objectName = {}) {
        QStringList texts;
        const QWidget* scope = objectName.isEmpty() ? &root : root.findChild<QWidget*>(objectName);
        if (!scope)
            return texts;
        // Hidden labels are skipped, so a text that is kept in the widget tree but not shown does
        // not count as shown.
        for (QLabel* label : scope->findChildren<QLabel*>())
            if (label->isVisibleTo(&root))
                texts << label->text();
        return texts;
    }
    QStringList tileValues(const DashboardPage& page) {
        QStringList values;
        // The cast is unchecked and relies on the grid holding nothing but DashboardTile widgets.
        for (QWidget* tile : page.findChild<DashboardTileGrid*>()->tiles())
            values << static_cast<DashboardTile*>(tile)->value();
        return values;
    }

    std::shared_ptr<SqlConnection> db;
    int seq = 0;
};
} // namespace

TEST_F(DashboardPageTest, EmptyFileShowsZerosAndTheTwoEmptyListTexts) {
    DashboardPage page;
    showActive(page, 1200);
    // With no rows at all the page shows zeros rather than blanks. The last tile pairs the number
    // of customers with the number of products.
    EXPECT_EQ(tileValues(page), (QStringList{"₹ 0.00", "₹ 0.00", "₹ 0.00", "0 / 0"}));
    const QStringList texts = labelTexts(page);
    EXPECT_TRUE(texts.contains(QStringLiteral("All stock levels are healthy! 👍")));
    EXPECT_TRUE(texts.contains(QStringLiteral("No sales data recorded yet.")));
    EXPECT_TRUE(texts.contains(QStringLiteral("0 Items")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Business Overview")));
}

TEST_F(DashboardPageTest, FiguresInTheChosenCurrencyAndQuantitiesInWholeUnits) {
    // Set before the page is made, so the first figures already use it. Only the sign between the
    // brackets of "USD ($)" appears in front of the amounts.
    settings().setCurrencySymbol(QStringLiteral("USD ($)"));
    db->insert(QStringLiteral("sales"), RowMap{{"id", "S1"},
                                               {"invoice_number", "S1"},
                                               {"sale_date", "2026-05-02"},
                                               {"total_amount", 1234.5},
                                               {"base_amount", 1234.5},
                                               {"tax_amount", 0.0}});
    // Twelve customers and forty products differ in number, so the tile "12 / 40" also proves
    // which count stands first.
    for (int i = 0; i < 12; ++i)
        db->insert(QStringLiteral("customers"),
                   RowMap{{"id", QStringLiteral("C%1").arg(i)}, {"name", "c"}, {"phone", "1"}});
    for (int i = 0; i < 40; ++i) {
        db->insert(QStringLiteral("products"), RowMap{{"id", QStringLiteral("P%1").arg(i)},
                                                      {"name", QStringLiteral("Product %1").arg(i)},
                                                      {"sku", QStringLiteral("SKU-%1").arg(i)}});
        // Only P0 runs low: 2.5 in stock against a reorder level of 5; the rest have plenty.
        db->insert(QStringLiteral("product_batches"), RowMap{{"id", QStringLiteral("B%1").arg(i)},
                                                             {"product_id", QStringLiteral("P%1").arg(i)},
                                                             {"batch_number", "b"},
                                                             {"current_stock", i == 0 ? 2.5 : 100.0},
                                                             {"reorder_level", 5.0}});
    }
    // The line's subtotal of 250 differs from the sale's total of 1234.50. The two figures on the
    // page therefore show that the tile takes its amount from the sale and the top-selling card
    // from the sale's lines.
    db->insert(QStringLiteral("sale_items"), RowMap{{"id", "L1"},
                                                    {"sale_id", "S1"},
                                                    {"product_id", "P3"},
                                                    {"quantity", 2.5},
                                                    {"unit_price", 100.0},
                                                    {"subtotal", 250.0}});

    DashboardPage page;
    showActive(page, 1200);
    EXPECT_EQ(tileValues(page), (QStringList{"$ 1234.50", "$ 0.00", "$ 0.00", "12 / 40"}));
    const QStringList low = labelTexts(page, QStringLiteral("low_stock_card"));
    EXPECT_TRUE(low.contains(QStringLiteral("1 Items")));
    EXPECT_TRUE(low.contains(QStringLiteral("Product 0")));
    EXPECT_TRUE(low.contains(QStringLiteral("SKU: SKU-0")));
    // The stock of 2.5 is shown rounded to a whole unit, 3, and the quantity sold below is rounded
    // in the same way.
    EXPECT_TRUE(low.contains(QStringLiteral("Stock: 3"))) << low.join(", ").toStdString();
    EXPECT_TRUE(low.contains(QStringLiteral("Min: 5")));
    const QStringList top = labelTexts(page, QStringLiteral("top_selling_card"));
    // Comparing everything from "#1" to the end skips the card's heading and also proves that no
    // second row follows, as only P3 was sold.
    EXPECT_EQ(top.mid(top.indexOf(QStringLiteral("#1"))),
              (QStringList{"#1", "Product 3", "Qty Sold: 3", "$ 250.00"}));
}

TEST_F(DashboardPageTest, GridColumnsAndListPlacementFollowThePageWidth) {
    // The widths stand on both sides of each limit: 649 and 650 for one or two columns, 899 and
    // 900 for the lists moving side by side, 1049 and 1050 for two or four columns.
    struct Case {
        int width;
        int columns;
        bool sideBySide;
    } cases[] = {{649, 1, false}, {650, 2, false}, {899, 2, false},
                 {900, 2, true},  {1049, 2, true}, {1050, 4, true}};
    DashboardPage page;
    // The page is shown once and then resized, so each case tests a change of layout on a live
    // page and not just its first layout.
    showActive(page, 1200);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        page.resize(c.width, 800);
        settle();
        const QList<QWidget*> tiles = page.findChild<DashboardTileGrid*>()->tiles();
        // Tiles with the same top edge as the first one form the first row, and their number is
        // the number of columns.
        int perRow = 0;
        for (QWidget* tile : tiles)
            perRow += tile->y() == tiles.first()->y() ? 1 : 0;
        EXPECT_EQ(perRow, c.columns);
        const QWidget* low = page.findChild<QWidget*>(QStringLiteral("low_stock_card"));
        const QWidget* top = page.findChild<QWidget*>(QStringLiteral("top_selling_card"));
        // Side by side means the same top edge with low stock on the left; otherwise low stock
        // must stand above top selling.
        EXPECT_EQ(low->y() == top->y() && low->x() < top->x(), c.sideBySide);
        if (!c.sideBySide) {
            EXPECT_LT(low->y(), top->y());
        }
    }
}

TEST_F(DashboardPageTest, QuickActionsOpenTheirRoutes) {
    struct Case {
        const char* button;
        const char* route;
    } cases[] = {{"quick_action_pos", "/pos"},
                 {"quick_action_purchases", "/purchases"},
                 {"quick_action_products", "/products"},
                 {"quick_action_inventory", "/inventory"}};
    DashboardPage page;
    showActive(page, 1200);
    // The page is owned by the test and not by the navigation, so it is still there for the next
    // click after the route has changed.
    for (const Case& c : cases) {
        page.findChild<QPushButton*>(QString::fromUtf8(c.button))->click();
        EXPECT_EQ(navigation().currentRoute(), QString::fromUtf8(c.route));
    }
    EXPECT_EQ(page.findChild<QPushButton*>(QStringLiteral("quick_action_inventory"))->text(),
              QStringLiteral("Adjust Stock"));
}

TEST_F(DashboardPageTest, AFailedLoadShowsOnlyTheErrorAndTheNextLoadClearsIt) {
    DashboardPage page;
    showActive(page, 1200);
    // These pointers are kept for the whole test; later checks compare against them to show that
    // the widgets are reused.
    auto* content = page.findChild<QWidget*>(QStringLiteral("dashboard_content"));
    auto* error = page.findChild<QLabel*>(QStringLiteral("dashboard_error"));
    ASSERT_NE(content, nullptr);
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(content->isVisible());
    EXPECT_FALSE(error->isVisible());
    EXPECT_EQ(tileValues(page), (QStringList{"₹ 0.00", "₹ 0.00", "₹ 0.00", "0 / 0"}));

    // Only one of the tables behind the dashboard goes missing, yet the whole content gives way to
    // the error instead of showing part of the figures.
    db->execute(QStringLiteral("ALTER TABLE sale_items RENAME TO sale_items_away"));
    registry->get<DashboardProvider>().refreshMetrics();
    settle();
    EXPECT_TRUE(error->isVisible());
    EXPECT_TRUE(error->text().startsWith(QStringLiteral("Failed to load dashboard analytics: ")));
    EXPECT_FALSE(content->isVisible());

    // The next load shows the content again with the figures of that load, on the same page.
    db->execute(QStringLiteral("ALTER TABLE sale_items_away RENAME TO sale_items"));
    // The new rows make the next load differ from the first one, so "1 / 1" and "Soap" cannot be
    // left over from before the failure. Soap counts as low with 1 in stock against a reorder
    // level of 5.
    db->insert(QStringLiteral("customers"), RowMap{{"id", "C1"}, {"name", "c"}, {"phone", "1"}});
    db->insert(QStringLiteral("products"), RowMap{{"id", "P1"}, {"name", "Soap"}, {"sku", "S-1"}});
    db->insert(QStringLiteral("product_batches"), RowMap{{"id", "B1"},
                                                         {"product_id", "P1"},
                                                         {"batch_number", "b"},
                                                         {"current_stock", 1.0},
                                                         {"reorder_level", 5.0}});
    registry->get<DashboardProvider>().refreshMetrics();
    settle();
    EXPECT_FALSE(error->isVisible());
    EXPECT_TRUE(content->isVisible());
    // The same widget is shown again, so recovering from the error does not rebuild the content.
    EXPECT_EQ(page.findChild<QWidget*>(QStringLiteral("dashboard_content")), content);
    EXPECT_EQ(tileValues(page), (QStringList{"₹ 0.00", "₹ 0.00", "₹ 0.00", "1 / 1"}));
    const QStringList low = labelTexts(page, QStringLiteral("low_stock_card"));
    EXPECT_TRUE(low.contains(QStringLiteral("1 Items")));
    EXPECT_TRUE(low.contains(QStringLiteral("Soap")));
    EXPECT_FALSE(low.contains(QStringLiteral("All stock levels are healthy! 👍")));

    // A change of currency sets the figures again in place.
    settings().setCurrencySymbol(QStringLiteral("USD ($)"));
    settle();
    EXPECT_EQ(tileValues(page), (QStringList{"$ 0.00", "$ 0.00", "$ 0.00", "1 / 1"}));
    EXPECT_EQ(page.findChild<QWidget*>(QStringLiteral("dashboard_content")), content);
}

TEST_F(DashboardPageTest, LoadsOnItsFirstFrameAndFromTheRefreshButton) {
    int loads = 0;
    DashboardProvider& dashboard = registry->get<DashboardProvider>();
    // The provider also signals when a load has ended. Counting only the signals that arrive while
    // it is loading gives one count per load.
    QObject::connect(&dashboard, &DashboardProvider::changed,
                     [&] { loads += dashboard.isLoading() ? 1 : 0; });
    DashboardPage page;
    // Making the page loads nothing; the first load waits until the page is shown.
    EXPECT_EQ(loads, 0);
    showActive(page, 1200);
    EXPECT_EQ(loads, 1);
    page.findChild<QWidget*>(QStringLiteral("dashboard_refresh"))->setFocus();
    QTest::mouseClick(page.findChild<QWidget*>(QStringLiteral("dashboard_refresh")), Qt::LeftButton);
    settle();
    EXPECT_EQ(loads, 2);

    // Pulling the content down from the top loads them again.
    QWidget* viewport = page.findChild<PullToRefreshArea*>(QStringLiteral("dashboard_content"))->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(100, 20));
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier,
                        QPoint(100, 20 + PullToRefreshArea::pullDistance));
    settle();
    EXPECT_EQ(loads, 3);
}

TEST_F(DashboardPageTest, ASwitchOfThemeRecoloursThePageWithoutMakingItAgain) {
    // The starting theme is set explicitly, as the check before the switch expects the light
    // colour.
    AppTheme::apply(*qApp, ThemeMode::light);
    DashboardPage page;
    showActive(page, 1200);
    QWidget* content = page.findChild<QWidget*>(QStringLiteral("dashboard_content"));
    QLabel* title = nullptr;
    // The title is looked up by its text. The pointer is then kept, so the check after the switch
    // reads the same label and not a new one.
    for (QLabel* label : page.findChildren<QLabel*>())
        if (label->text() == QStringLiteral("Business Overview"))
            title = label;
    ASSERT_NE(title, nullptr);
    // Builds the start of the style sheet that the title should have in a theme, in the form
    // "color: ...;", from that theme's headlineMedium colour.
    const auto colourOf = [](const AppTheme& theme) {
        return QStringLiteral("color: ") +
               AppTheme::css(theme.textStyle(AppTheme::TextRole::headlineMedium).color) + QLatin1Char(';');
    };
    // If both themes had the same title colour, the check after the switch would pass without any
    // recolouring, so the test stops here in that case.
    ASSERT_NE(colourOf(AppTheme::light()), colourOf(AppTheme::dark()));
    EXPECT_TRUE(title->styleSheet().startsWith(colourOf(AppTheme::light())));

    AppTheme::apply(*qApp, ThemeMode::dark);
    settle();
    EXPECT_TRUE(title->styleSheet().startsWith(colourOf(AppTheme::dark())))
        << title->styleSheet().toStdString();
    EXPECT_EQ(page.findChild<QWidget*>(QStringLiteral("dashboard_content")), content);
    EXPECT_TRUE(content->isVisible());
}

// A product name too long for its row reads whole only in its tooltip: the tip is painted in the
// program's one tooltip look (the refresh button's), its text readable, in either theme and after a
// switch from the other, at both screen sizes.
TEST_F(DashboardPageTest, AnElidedNameReadsInItsTooltipInBothThemesAfterASwitch) {
    // The same product is low in stock, 2 against a level of 5, and is also the only one sold, so
    // its long name appears in both lists.
    const QString name = QStringLiteral("Punjab Kesari Premium Basmati Rice Extra Long Grain Aged Two Years "
                                        "Family Pack 25 kg Bag");
    db->insert(QStringLiteral("products"), RowMap{{"id", "P1"}, {"name", name}, {"sku", "RICE-25"}});
    db->insert(QStringLiteral("product_batches"), RowMap{{"id", "B1"},
                                                         {"product_id", "P1"},
                                                         {"batch_number", "b"},
                                                         {"current_stock", 2.0},
                                                         {"reorder_level", 5.0}});
    db->insert(QStringLiteral("sales"), RowMap{{"id", "S1"},
                                               {"invoice_number", "S1"},
                                               {"sale_date", "2026-05-02"},
                                               {"total_amount", 100.0},
                                               {"base_amount", 100.0},
                                               {"tax_amount", 0.0}});
    db->insert(QStringLiteral("sale_items"), RowMap{{"id", "L1"},
                                                    {"sale_id", "S1"},
                                                    {"product_id", "P1"},
                                                    {"quantity", 1.0},
                                                    {"unit_price", 100.0},
                                                    {"subtotal", 100.0}});
    // The first two entries keep the theme and cover each look by itself; the last two change it
    // while the page is on show.
    const struct {
        ThemeMode from;
        ThemeMode to;
    } switches[] = {{ThemeMode::light, ThemeMode::light},
                    {ThemeMode::dark, ThemeMode::dark},
                    {ThemeMode::dark, ThemeMode::light},
                    {ThemeMode::light, ThemeMode::dark}};
    // Two sizes and four theme pairs make eight runs, each with a page of its own over the same
    // rows.
    for (const QSize size : {QSize(1366, 768), QSize(800, 600)}) {
        for (const auto& change : switches) {
            SCOPED_TRACE(QStringLiteral("%1x%2 %3 to %4")
                             .arg(size.width())
                             .arg(size.height())
                             .arg(int(change.from))
                             .arg(int(change.to))
                             .toStdString());
            // The first theme is applied before the page is made and the second after it is shown,
            // so the page goes through a real switch.
            AppTheme::apply(*qApp, change.from);
            DashboardPage page;
            showActive(page, size.width(), size.height());
            AppTheme::apply(*qApp, change.to);
            settle();
            // The old tip is hidden and the events are run first, so the tip that is read belongs
            // to this widget. The lambda returns a value, which rules out ASSERT; a missing tip is
            // recorded as a failure and an empty one is returned in its place.
            const auto tipOf = [](QWidget& widget) {
                QToolTip::hideText();
                settle();
                askForTip(widget);
                const std::optional<ShownTip> tip = shownTip();
                EXPECT_TRUE(tip.has_value());
                return tip.value_or(ShownTip{});
            };
            // The refresh button's tip is the reference: the names' tips must have the same
            // background.
            const ShownTip plain = tipOf(*page.findChild<QToolButton*>(QStringLiteral("dashboard_refresh")));
            EXPECT_GE(contrastRatio(plain.text, plain.background), 4.5);
            // Collects the labels that hold the long name, going by the full text because the
            // shown text is cut. Other elided labels in the rows, if there are any, are passed
            // over.
            QList<ElidedLabel*> names;
            for (const char* row : {"low_stock_row", "top_selling_row"})
                for (ElidedLabel* label :
                     page.findChild<QWidget*>(QString::fromUtf8(row))->findChildren<ElidedLabel*>())
                    if (label->fullText() == name)
                        names.append(label);
            // One label from each list is expected; fewer would let the loop below pass while
            // checking too little.
            ASSERT_EQ(names.size(), 2);
            for (ElidedLabel* label : names) {
                // A name that fits its row would not test the tip, so the cut is a condition for
                // going on.
                ASSERT_NE(label->text(), name) << "the name is cut on its row";
                // The row may lie below the visible part of the page, above all at 800x600, so it
                // is scrolled into view before its tip is asked for.
                page.findChild<PullToRefreshArea*>()->ensureWidgetVisible(label);
                settle();
                const ShownTip tip = tipOf(*label);
                // The qt tags make Qt treat the tip as rich text, which it wraps over several
                // lines; a plain text this long would stay on one line.
                EXPECT_EQ(QToolTip::text(), QStringLiteral("<qt>") + name + QStringLiteral("</qt>"));
                EXPECT_EQ(tip.background.name().toStdString(), plain.background.name().toStdString());
                EXPECT_GE(contrastRatio(tip.text, tip.background), 4.5)
                    << tip.text.name().toStdString() << " on " << tip.background.name().toStdString();
                // Saving an image does not create missing folders, so the folder is made first;
                // mkpath also succeeds when it already exists. Size and themes go into the file
                // name, so the eight runs do not overwrite each other's pictures.
                QDir().mkpath(QStringLiteral(RETAIL_BINARY_DIR "/screenshots"));
                withTip(page, tip).save(
                    QStringLiteral(RETAIL_BINARY_DIR "/screenshots/dashboard_tip_%1_%2_%3.png")
                        .arg(size.width())
                        .arg(int(change.from))
                        .arg(int(change.to)));
            }
            // The tip is a window of its own, so it is taken down before the page it belongs to is
            // destroyed at the end of this run.
            QToolTip::hideText();
            settle();
        }
    }
}
