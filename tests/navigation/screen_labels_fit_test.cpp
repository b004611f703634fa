#include "core/theme/app_theme.h"
#include "features/reports/presentation/providers/reports_provider.h"
#include "features/settings/presentation/widgets/settings_nav_entry.h"
#include "navigation/app_shell.h"
#include "navigation/app_sidebar.h"
#include "navigation/shell_fixture.h"
#include "support/catalogue_fixture.h"
#include "support/purchase_fixture.h"
#include "support/sale_fixture.h"

#include <QDir>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include <cmath>

namespace {
// The labels a newcomer reads first, at the two screen sizes shops use with the labelled sidebar
// open, in both themes: the sidebar's entries, GSTR-1's summary bar when the report is first opened,
// and the settings sections with their lines.
class ScreenLabelsFitTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        registry->add<ReportsProvider>();
        clock.setNow(QDateTime(QDate(2026, 12, 25), QTime(10, 0)));
        PurchaseFixture::registration(QStringLiteral("10"));
        tea = CatalogueFixture::product(QStringLiteral("TEA"), 500, 11850.5, 18);
        SaleFixture::cashSale({{tea, tea.batches.first(), 40}});
    }
    void TearDown() override {
        AppTheme::apply(*qApp, ThemeMode::light);
        ShellFixture::TearDown();
    }

    void useTheme(ThemeMode theme) {
        AppTheme::apply(*qApp, theme);
        settings().setThemeMode(theme);
        settings().setSidebarMode(SidebarMode::pages);
        settings().setSidebarOpen(true);
    }
    static QString name(const char* screen, const QSize& size, ThemeMode theme) {
        return QStringLiteral("labels_%1_%2x%3_%4")
            .arg(QLatin1String(screen))
            .arg(size.width())
            .arg(size.height())
            .arg(theme == ThemeMode::dark ? "dark" : "light");
    }
    static void save(QWidget& shell, const QString& name) {
        const QString folder = QStringLiteral(RETAIL_BINARY_DIR "/screenshots");
        QDir().mkpath(folder);
        shell.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    }
    // The labels under `scope` whose text is wider than the label, as their texts.
    static QStringList cutLabels(const QWidget& scope) {
        QStringList cut;
        for (QLabel* label : scope.findChildren<QLabel*>()) {
            if (!label->isVisible() || label->text().isEmpty() || label->textFormat() == Qt::RichText)
                continue;
            if (QFontMetrics(label->font()).horizontalAdvance(label->text()) > label->contentsRect().width())
                cut.append(label->text());
        }
        return cut;
    }

    // The contrast ratio of two colours (1 to 21), from their relative luminance.
    static double contrast(const QColor& a, const QColor& b) {
        const auto luminance = [](const QColor& c) {
            const auto channel = [](double v) {
                return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
            };
            return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
        };
        const double x = luminance(a) + 0.05;
        const double y = luminance(b) + 0.05;
        return x > y ? x / y : y / x;
    }

    const QList<QSize> sizes{{1366, 768}, {1920, 1080}};
    Product tea;
};
} // namespace

TEST_F(ScreenLabelsFitTest, SidebarAndGstr1SummaryBarReadWhole) {
    for (const ThemeMode theme : {ThemeMode::light, ThemeMode::dark}) {
        for (const QSize& size : sizes) {
            SCOPED_TRACE(name("gstr1", size, theme).toStdString());
            useTheme(theme);
            // First opened from the sidebar, over another report.
            registry->get<ReportsProvider>().selectReport(QStringLiteral("gst_summary"));
            registry->get<ReportsProvider>().setGstr1TabIndex(ReportsProvider::b2cTab);
            navigation().navigateTo(QStringLiteral("/reports"));
            AppShell shell;
            showActive(shell, size.width(), size.height());
            auto* sidebar = shell.findChild<AppSidebar*>();
            ASSERT_NE(sidebar, nullptr);
            QPushButton* entry = sidebar->findChild<QPushButton*>(QStringLiteral("sidebar_report_gstr1"));
            ASSERT_NE(entry, nullptr);
            QTest::mouseClick(entry, Qt::LeftButton);
            settle();
            save(shell, name("gstr1", size, theme));
            sidebar = shell.findChild<AppSidebar*>();
            EXPECT_EQ(cutLabels(*sidebar).join(" | ").toStdString(), "");
            QFrame* banner = shell.findChild<QFrame*>(QStringLiteral("gstr1_banner"));
            ASSERT_NE(banner, nullptr);
            ASSERT_TRUE(banner->isVisible());
            EXPECT_EQ(cutLabels(*banner).join(" | ").toStdString(), "");
            QStringList texts;
            for (QLabel* label : banner->findChildren<QLabel*>())
                texts.append(label->text());
            EXPECT_TRUE(texts.join(' ').contains(QStringLiteral("Total: ₹")))
                << texts.join('|').toStdString();
            // Its text stands out from its panel in either theme.
            const QImage picture = banner->grab().toImage();
            const QColor panel = picture.pixelColor(4, picture.height() / 2);
            QLabel* caption = banner->findChildren<QLabel*>().first();
            const QColor text = caption->palette().color(caption->foregroundRole());
            EXPECT_GE(contrast(text, panel), 4.5)
                << text.name().toStdString() << " on " << panel.name().toStdString();
        }
    }
}

TEST_F(ScreenLabelsFitTest, SettingsSectionsReadWhole) {
    for (const ThemeMode theme : {ThemeMode::light, ThemeMode::dark}) {
        for (const QSize& size : sizes) {
            SCOPED_TRACE(name("settings", size, theme).toStdString());
            useTheme(theme);
            navigation().navigateTo(QStringLiteral("/settings"));
            AppShell shell;
            showActive(shell, size.width(), size.height());
            settle();
            save(shell, name("settings", size, theme));
            const QList<SettingsNavEntry*> entries = shell.findChildren<SettingsNavEntry*>();
            ASSERT_GT(entries.size(), 5);
            for (SettingsNavEntry* entry : entries) {
                if (!entry->isVisible())
                    continue;
                EXPECT_TRUE(entry->showsWholeText()) << entry->text().toStdString();
            }
        }
    }
}

// The held bills' button is amber text on the cart's own surface, in either theme, not on the filled
// buttons' blue.
TEST_F(ScreenLabelsFitTest, TheHeldBillsButtonReadsClearly) {
    for (const ThemeMode theme : {ThemeMode::light, ThemeMode::dark}) {
        SCOPED_TRACE(theme == ThemeMode::dark ? "dark" : "light");
        useTheme(theme);
        navigation().navigateTo(QStringLiteral("/pos"));
        AppShell shell;
        showActive(shell, 1366, 768);
        PosProvider& pos = registry->get<PosProvider>();
        ASSERT_TRUE(pos.addToCart(tea, tea.batches.first()));
        ASSERT_TRUE(pos.holdCurrentSale());
        settle();
        auto* held = shell.findChild<QPushButton*>(QStringLiteral("pos_held_sales"));
        ASSERT_NE(held, nullptr);
        ASSERT_TRUE(held->isVisible());
        EXPECT_TRUE(held->text().startsWith(QStringLiteral("Held ("))) << held->text().toStdString();
        save(shell, name("pos_held", QSize(1366, 768), theme));
        const QImage picture = held->grab().toImage();
        const QColor background = picture.pixelColor(2, 2);
        const QColor text = held->palette().color(QPalette::ButtonText);
        EXPECT_GE(contrast(text, background), 3.0)
            << text.name().toStdString() << " on " << background.name().toStdString();
        pos.clearCart();
    }
}
