/*
 * Paints the shell over a small seeded shop, writes the pictures as PNG files under
 * RETAIL_BINARY_DIR and checks their pixels. SetUp fixes the clock and inserts the rows before a
 * shell exists, so the dashboard has figures when it first loads. The tests then choose theme and
 * sidebar, and shoot builds, shows, grabs and samples a shell of its own, which is why those
 * choices must come before it. The test of a theme change keeps its own shell instead, as it has
 * to switch while the shell is on screen.
 */
#include "core/database/app_database.h"
#include "core/database/sql_connection.h"
#include "core/theme/app_theme.h"
#include "navigation/app_shell.h"
#include "navigation/app_sidebar.h"
#include "navigation/shell_fixture.h"
#include "navigation/shell_footer_bar.h"

#include <QDir>
#include <QPixmap>
#include <QSet>

namespace {
// Pictures of the shell with the dashboard for a person to look at; each test checks that its
// picture was written and is not blank.
class ShellScreenshotTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        // Fixed in the month of the sales below, dated 1 to 4 May 2026, so that the dashboard does
        // not change with the day of the run.
        clock.setNow(QDateTime(QDate(2026, 5, 15), QTime(10, 0)));
        auto db = AppDatabase::instance().database();
        const QStringList names = {"Basmati Rice 5kg", "Sunflower Oil 1L",     "Toor Dal 1kg",
                                   "Green Tea 100g",   "Detergent Powder 2kg", "Wheat Flour 10kg"};
        // One batch for each product. The first two hold 2 and 3, under the reorder level of 10;
        // the other four hold 40, 45, 50 and 55, above it.
        for (int i = 0; i < names.size(); ++i) {
            const QString id = QStringLiteral("P%1").arg(i);
            db->insert(QStringLiteral("products"),
                       RowMap{{"id", id}, {"name", names[i]}, {"sku", QStringLiteral("SKU-10%1").arg(i)}});
            db->insert(QStringLiteral("product_batches"),
                       RowMap{{"id", QStringLiteral("B%1").arg(i)},
                              {"product_id", id},
                              {"batch_number", "b1"},
                              {"cost_price", 40.0 + 15 * i},
                              {"current_stock", i < 2 ? 2.0 + i : 30.0 + 5 * i},
                              {"reorder_level", 10.0}});
        }
        // Total is base plus tax: S2 has 3000 + 750 = 3750, dated 2026-05-03. The lines sell P2 to
        // P5 in falling quantities of 12, 10, 8 and 6. The date's fixed zero needs a day below 10.
        for (int i = 0; i < 4; ++i) {
            const QString sale = QStringLiteral("S%1").arg(i);
            db->insert(QStringLiteral("sales"), RowMap{{"id", sale},
                                                       {"invoice_number", sale},
                                                       {"sale_date", "2026-05-0" + QString::number(i + 1)},
                                                       {"total_amount", 1250.0 * (i + 1)},
                                                       {"base_amount", 1000.0 * (i + 1)},
                                                       {"tax_amount", 250.0 * (i + 1)}});
            db->insert(QStringLiteral("sale_items"), RowMap{{"id", QStringLiteral("L%1").arg(i)},
                                                            {"sale_id", sale},
                                                            {"product_id", QStringLiteral("P%1").arg(i + 2)},
                                                            {"quantity", 12.0 - 2 * i},
                                                            {"unit_price", 80.0},
                                                            {"subtotal", 80.0 * (12 - 2 * i)}});
        }
        for (int i = 0; i < 3; ++i)
            db->insert(QStringLiteral("customers"),
                       RowMap{{"id", QStringLiteral("C%1").arg(i)}, {"name", "c"}, {"phone", "1"}});
    }
    void TearDown() override {
        // The theme belongs to the application, which outlives the test, so a dark one would carry
        // over into the next.
        AppTheme::apply(*qApp, ThemeMode::light);
        ShellFixture::TearDown();
    }

    void shoot(const QString& name, int width, int height) {
        AppShell shell;
        showActive(shell, width, height);
        settle();
        const QString folder = QStringLiteral(RETAIL_BINARY_DIR "/screenshots");
        QDir().mkpath(folder);
        const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
        const QPixmap picture = shell.grab();
        ASSERT_TRUE(picture.save(path));
        // Not one flat colour: header, sidebar, cards and text all drew.
        const QImage image = picture.toImage();
        // Every seventh pixel each way is enough: at 1280 by 800 and a pixel ratio of 1 that is
        // 183 by 115 points. A blank picture would give a single colour.
        QSet<QRgb> colours;
        for (int y = 0; y < image.height(); y += 7)
            for (int x = 0; x < image.width(); x += 7)
                colours.insert(image.pixel(x, y));
        EXPECT_GT(colours.size(), 20);
    }
    // Sets both the look applied to the application and the mode held in the settings, so that the
    // two agree when a shell is built.
    void useTheme(ThemeMode mode) {
        AppTheme::apply(*qApp, mode);
        settings().setThemeMode(mode);
    }
};
} // namespace

TEST_F(ShellScreenshotTest, DashboardInTheLightTheme) {
    useTheme(ThemeMode::light);
    settings().setSidebarMode(SidebarMode::pages);
    shoot(QStringLiteral("shell_dashboard_light"), 1280, 800);
}

TEST_F(ShellScreenshotTest, DashboardInTheDarkTheme) {
    useTheme(ThemeMode::dark);
    shoot(QStringLiteral("shell_dashboard_dark"), 1280, 800);
}

// A theme change while the shell is up redraws the expanded sidebar and the narrow footer bar dark
// too, not only the header and the page.
TEST_F(ShellScreenshotTest, SidebarAndFooterTurnDarkWithTheTheme) {
    // The points are pixels of the grabbed picture and tied to these window sizes: y 757 is the
    // third row from the bottom of a window 760 high. A change of layout may put something else
    // under them.
    struct Case {
        const char* name;
        int width;
        int height;
        QPoint background; // a point of the sidebar's or footer's own background
    } cases[] = {{"shell_dark_after_switch_wide", 1366, 768, {150, 487}},
                 {"shell_dark_after_switch_narrow", 700, 760, {4, 757}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useTheme(ThemeMode::light);
        settings().setSidebarMode(SidebarMode::pages);
        // Open for the 1366 wide case and closed for the 700 wide one.
        settings().setSidebarOpen(c.width > 900);
        AppShell shell;
        showActive(shell, c.width, c.height);
        // The shell is already on screen in the light theme, so its parts have to take new
        // colours, not just start with them.
        useTheme(ThemeMode::dark);
        settle();
        const QImage image = shell.grab().toImage();
        const QString folder = QStringLiteral(RETAIL_BINARY_DIR "/screenshots");
        QDir().mkpath(folder);
        image.save(folder + QLatin1Char('/') + QLatin1String(c.name) + QStringLiteral(".png"));
        // Lightness runs from 0 to 255, so below 128 is the darker half.
        EXPECT_LT(image.pixelColor(c.background).lightness(), 128);
    }
}

TEST_F(ShellScreenshotTest, NarrowWindowWithTheOverlaySidebar) {
    useTheme(ThemeMode::light);
    shoot(QStringLiteral("shell_narrow_overlay"), 700, 760);
}
