#include "core/database/app_database.h"
#include "core/database/sql_connection.h"
#include "core/theme/app_theme.h"
#include "core/widgets/app_empty_state.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/kpi_card.h"
#include "core/widgets/kpi_grid.h"
#include "core/widgets/list_page_frame.h"
#include "core/widgets/pull_to_refresh_area.h"
#include "core/widgets/search_field.h"
#include "core/widgets/segmented_toggle.h"
#include "features/dashboard/presentation/pages/dashboard_page.h"
#include "features/dashboard/presentation/widgets/dashboard_tile.h"
#include "features/gst/data/document_series.h"
#include "features/reports/presentation/providers/reports_provider.h"
#include "features/settings/presentation/pages/settings_page.h"
#include "features/settings/presentation/widgets/settings_nav_entry.h"
#include "features/settings/presentation/widgets/settings_section_page.h"
#include "features/settings/presentation/widgets/settings_system_info_section.h"
#include "navigation/app_shell.h"
#include "navigation/app_sidebar.h"
#include "navigation/route_stack.h"
#include "navigation/shell_fixture.h"
#include "support/catalogue_fixture.h"
#include "support/colour_contrast.h"
#include "support/cut_labels.h"
#include "support/purchase_fixture.h"
#include "support/sale_fixture.h"

#include <QDir>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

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
            EXPECT_GE(contrastRatio(text, panel), 4.5)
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
        EXPECT_GE(contrastRatio(text, background), 3.0)
            << text.name().toStdString() << " on " << background.name().toStdString();
        pos.clearCart();
    }
}

// The System Diagnostics card in the settings' detail pane: every line reads whole (a long one
// wraps) and every picture stays inside the pane, at both sizes with the sidebar open, in both
// themes; the pane does not scroll sideways.
TEST_F(ScreenLabelsFitTest, SystemDiagnosticsReadsWholeInsideItsPane) {
    // A device before its first document has no series yet, and says so at length.
    AppDatabase::instance().database()->execute(QStringLiteral("DELETE FROM sync_meta WHERE key = ?"),
                                                {DocumentSeries::codeKey});
    for (const ThemeMode theme : {ThemeMode::light, ThemeMode::dark}) {
        for (const QSize& size : sizes) {
            SCOPED_TRACE(name("system_info", size, theme).toStdString());
            useTheme(theme);
            navigation().navigateTo(QStringLiteral("/settings"));
            AppShell shell;
            showActive(shell, size.width(), size.height());
            auto* page = shell.findChild<SettingsPage*>();
            ASSERT_NE(page, nullptr);
            page->selectTab(SettingsTabId::systemInfo);
            settle();
            save(shell, name("system_info", size, theme));
            SettingsSystemInfoSection* section = nullptr;
            for (SettingsSystemInfoSection* candidate : shell.findChildren<SettingsSystemInfoSection*>())
                if (candidate->isVisible())
                    section = candidate;
            ASSERT_NE(section, nullptr);
            const auto* series = section->findChild<QLabel*>(QStringLiteral("system_document_series"));
            ASSERT_NE(series, nullptr);
            EXPECT_EQ(series->text(),
                      QStringLiteral("Not assigned yet (given with this device's first document)"));
            EXPECT_EQ(cutLabels(*section).join(" | ").toStdString(), "");
            QWidget* pane = section;
            while (pane && !qobject_cast<QScrollArea*>(
                               pane->parentWidget() ? pane->parentWidget()->parentWidget() : nullptr))
                pane = pane->parentWidget();
            ASSERT_NE(pane, nullptr);
            const QWidget* viewport = pane->parentWidget();
            const QRect inView = viewport->rect();
            for (const QWidget* child : section->findChildren<QWidget*>()) {
                if (!child->isVisible())
                    continue;
                const QRect area(child->mapTo(viewport, QPoint(0, 0)), child->size());
                EXPECT_GE(area.left(), inView.left()) << child->metaObject()->className();
                EXPECT_LE(area.right(), inView.right()) << child->metaObject()->className();
            }
            auto* area = qobject_cast<QScrollArea*>(viewport->parentWidget());
            ASSERT_NE(area, nullptr);
            EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0);
        }
    }
}

// On a small screen the dues' and the ledger's three figure cards stack; their area takes the height
// the stack needs, so each card shows whole and none lies under the search field below it.
TEST_F(ScreenLabelsFitTest, StackedFigureCardsShowWholeAt800x600) {
    struct Screen {
        const char* name;
        const char* route;
        QStringList titles;
    };
    const Screen screens[] = {
        {"dues", "/dues", {"Customer Receivables", "Supplier Payables", "Net Receivable / (Payable)"}},
        {"ledger", "/ledger", {"Total Debits (+)", "Total Credits (-)", "Net Balance"}},
    };
    for (const ThemeMode theme : {ThemeMode::light, ThemeMode::dark}) {
        for (const Screen& screen : screens) {
            SCOPED_TRACE(name(screen.name, QSize(800, 600), theme).toStdString());
            useTheme(theme);
            navigation().navigateTo(QString::fromLatin1(screen.route));
            AppShell shell;
            showActive(shell, 800, 600);
            settle();
            save(shell, name(screen.name, QSize(800, 600), theme));
            KpiGrid* grid = nullptr;
            for (KpiGrid* candidate : shell.findChildren<KpiGrid*>())
                if (candidate->isVisible())
                    grid = candidate;
            ASSERT_NE(grid, nullptr);
            EXPECT_GE(grid->height(), grid->heightForWidth(grid->width())) << "the stack has its height";
            QStringList shown;
            for (const KpiCard* card : grid->findChildren<KpiCard*>()) {
                if (!card->isVisible())
                    continue;
                const QRect inGrid(card->mapTo(grid, QPoint(0, 0)), card->size());
                EXPECT_TRUE(grid->rect().contains(inGrid)) << card->titleLabel()->fullText().toStdString();
                // Whole on screen, scrolled to when the window is too short for all.
                auto* frame = qobject_cast<ListPageFrame*>(shell.findChild<ListPageFrame*>());
                ASSERT_NE(frame, nullptr);
                frame->scrollArea()->ensureWidgetVisible(const_cast<KpiCard*>(card), 0, 0);
                settle();
                const QWidget* viewport = frame->scrollArea()->viewport();
                EXPECT_TRUE(
                    viewport->rect().contains(QRect(card->mapTo(viewport, QPoint(0, 0)), card->size())))
                    << card->titleLabel()->fullText().toStdString();
                shown << card->titleLabel()->fullText();
                for (const SearchField* search : shell.findChildren<SearchField*>()) {
                    if (!search->isVisible())
                        continue;
                    const QRect cardArea(card->mapTo(&shell, QPoint(0, 0)), card->size());
                    const QRect searchArea(search->mapTo(&shell, QPoint(0, 0)), search->size());
                    EXPECT_FALSE(cardArea.intersects(searchArea))
                        << card->titleLabel()->fullText().toStdString();
                }
            }
            EXPECT_EQ(shown, screen.titles);
        }
    }
}

// In a window of 800×600 GSTR-1's seven tables leave their strip about 550 pixels: the strip takes the
// rows it needs, so each table's name and count read whole and B2C Large and B2C Summary are told
// apart; the banner and the table stand under it, not over it. At the shops' two sizes it is one row.
TEST_F(ScreenLabelsFitTest, Gstr1TablesStripReadsWholeAtEverySize) {
    const struct {
        QSize size;
        bool oneRow;
    } cases[] = {{{800, 600}, false}, {{1366, 768}, true}, {{1920, 1080}, true}};
    for (const ThemeMode theme : {ThemeMode::light, ThemeMode::dark}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(name("gstr1_tabs", c.size, theme).toStdString());
            useTheme(theme);
            registry->get<ReportsProvider>().selectReport(QStringLiteral("gstr1"));
            registry->get<ReportsProvider>().setGstr1TabIndex(ReportsProvider::b2cLargeTab);
            navigation().navigateTo(QStringLiteral("/reports"));
            AppShell shell;
            showActive(shell, c.size.width(), c.size.height());
            settle();
            save(shell, name("gstr1_tabs", c.size, theme));
            SegmentedToggle* tabs = nullptr;
            for (SegmentedToggle* candidate : shell.findChildren<SegmentedToggle*>())
                if (candidate->isVisible())
                    tabs = candidate;
            ASSERT_NE(tabs, nullptr);
            ASSERT_EQ(tabs->count(), 7);
            EXPECT_EQ(tabs->rowCount() == 1, c.oneRow) << tabs->rowCount();
            EXPECT_GE(tabs->height(), tabs->heightForWidth(tabs->width()))
                << "the strip has its rows' height";
            QStringList texts;
            for (int i = 0; i < tabs->count(); ++i) {
                const QPushButton* tab = tabs->button(i);
                EXPECT_EQ(tab->text(), tabs->label(i)) << "the label reads whole";
                EXPECT_TRUE(tabs->rect().contains(tab->geometry())) << tab->text().toStdString();
                texts << tab->text();
            }
            EXPECT_EQ(QSet<QString>(texts.cbegin(), texts.cend()).size(), 7) << texts.join('|').toStdString();
            EXPECT_TRUE(texts.at(ReportsProvider::b2cLargeTab).startsWith(QStringLiteral("B2C Large (")));
            EXPECT_TRUE(texts.at(ReportsProvider::b2cTab).startsWith(QStringLiteral("B2C Summary (")));
            // What comes under the strip starts below its last row.
            const QWidget* below = shell.findChild<QFrame*>(QStringLiteral("gstr1_banner"));
            if (!below || !below->isVisible())
                below = nullptr;
            for (AppEmptyState* empty : shell.findChildren<AppEmptyState*>())
                if (!below && empty->isVisible())
                    below = empty;
            ASSERT_NE(below, nullptr);
            EXPECT_GT(below->mapTo(&shell, QPoint(0, 0)).y(),
                      tabs->mapTo(&shell, QPoint(0, tabs->height() - 1)).y());
        }
    }
}

// A best seller low on stock with a long name, at a shop's screen and a small one with the sidebar
// open: the dashboard is no wider than its window, every figure card and the refresh button stand whole
// in it, each card's title reads whole, and in both lists the name ends in an ellipsis with the whole
// of it in its tooltip.
TEST_F(ScreenLabelsFitTest, DashboardFitsItsWindowWithALongBestSellerName) {
    const QString saree = QStringLiteral(
        "Handwoven Pure Tussar Silk Saree with Kantha Stitch Embroidery and Zari Border Festive Collection");
    NewProduct draft = CatalogueFixture::draft(QStringLiteral("SAREE"));
    draft.name = saree;
    draft.openingStock = 3;
    draft.reorderLevel = 5;
    const Product product = CatalogueFixture::create(draft);
    SaleFixture::cashSale({{product, product.batches.first(), 2}});
    for (const ThemeMode theme : {ThemeMode::light, ThemeMode::dark}) {
        for (const QSize& size : {QSize(1366, 768), QSize(800, 600)}) {
            SCOPED_TRACE(name("dashboard", size, theme).toStdString());
            useTheme(theme);
            navigation().navigateTo(QStringLiteral("/"));
            AppShell shell;
            showActive(shell, size.width(), size.height());
            settle();
            save(shell, name("dashboard", size, theme));
            auto* page = shell.findChild<DashboardPage*>();
            ASSERT_NE(page, nullptr);
            EXPECT_LE(page->mapTo(&shell, QPoint(page->width(), 0)).x(), shell.width());
            auto* area = page->findChild<PullToRefreshArea*>(QStringLiteral("dashboard_content"));
            ASSERT_NE(area, nullptr);
            const QWidget* viewport = area->viewport();
            EXPECT_LE(area->widget()->width(), viewport->width());
            const auto acrossView = [viewport](const QWidget* widget) {
                const int left = widget->mapTo(viewport, QPoint(0, 0)).x();
                return left >= 0 && left + widget->width() <= viewport->width();
            };
            const QList<DashboardTile*> tiles = page->findChildren<DashboardTile*>();
            ASSERT_EQ(tiles.size(), 4);
            for (const DashboardTile* tile : tiles) {
                EXPECT_TRUE(acrossView(tile)) << tile->title().toStdString();
                const auto* title = tile->findChild<ElidedLabel*>();
                ASSERT_NE(title, nullptr);
                EXPECT_EQ(title->text(), title->fullText());
            }
            EXPECT_TRUE(acrossView(page->findChild<QWidget*>(QStringLiteral("dashboard_refresh"))));
            EXPECT_EQ(cutLabels(*page).join(" | ").toStdString(), "");

            // Low on stock and a best seller: in both lists.
            for (const char* list : {"top_selling_card", "low_stock_card"}) {
                SCOPED_TRACE(list);
                auto* card = page->findChild<QWidget*>(QLatin1String(list));
                ASSERT_NE(card, nullptr);
                EXPECT_TRUE(acrossView(card));
                const ElidedLabel* named = nullptr;
                for (const ElidedLabel* label : card->findChildren<ElidedLabel*>())
                    if (label->isVisible() && label->fullText() == saree)
                        named = label;
                ASSERT_NE(named, nullptr);
                area->ensureWidgetVisible(const_cast<ElidedLabel*>(named));
                settle();
                save(shell, name("dashboard", size, theme) + QLatin1Char('_') + QLatin1String(list));
                EXPECT_TRUE(named->text().endsWith(QChar(0x2026))) << named->text().toStdString();
                EXPECT_TRUE(named->toolTip().contains(saree));
                EXPECT_TRUE(acrossView(named));
            }
        }
    }
}

// With the labelled sidebar open, the settings page has the list beside a section only from 768 wide:
// a small screen (800×600) leaves it under 600, so the list fills the page and reads whole and each
// section opens over the shell; from the narrowest page with both side by side to a 1024×768 screen,
// the section stands in the pane beside the list. Either way each section reads whole (a long line
// wraps) with nothing past its pane's right edge and no sideways scrolling; a card taller than the
// window scrolls down.
TEST_F(ScreenLabelsFitTest, SettingsSectionsFitTheirPaneWithTheSidebarOpen) {
    const struct {
        SettingsTabId tab;
        const char* name;
    } sections[] = {{SettingsTabId::appearance, "appearance"},
                    {SettingsTabId::currency, "currency"},
                    {SettingsTabId::sync, "sync"},
                    {SettingsTabId::shortcuts, "shortcuts"},
                    {SettingsTabId::updates, "updates"},
                    {SettingsTabId::database, "database"},
                    {SettingsTabId::systemInfo, "system_info"},
                    {SettingsTabId::profile, "profile"},
                    {SettingsTabId::session, "session"}};
    // A page 768 wide beside the docked sidebar leaves a section too little room beside the list: it
    // is pushed, as at 800×600 and at 1024×768 with the sidebar docked.
    const int page768 =
        SettingsPage::wideLayoutWidth + AppSidebar::widthFor(SidebarMode::pages, SidebarPresentation::dock);
    const struct {
        QSize size;
        bool wide;
    } screens[] = {{{800, 600}, false}, {{page768, 600}, false}, {{1024, 768}, false}, {{1366, 768}, true}};
    for (const ThemeMode theme : {ThemeMode::light, ThemeMode::dark}) {
        for (const auto& screen : screens) {
            const QSize size = screen.size;
            SCOPED_TRACE(name("settings", size, theme).toStdString());
            useTheme(theme);
            navigation().navigateTo(QStringLiteral("/settings"));
            // As in the program: the shell is a route of the window's stack, which shows the pushed
            // sections.
            RouteStack window;
            auto* shell = new AppShell;
            window.push(QStringLiteral("/"), shell);
            showActive(window, size.width(), size.height());
            save(window, name("settings", size, theme));
            auto* page = shell->findChild<SettingsPage*>();
            ASSERT_NE(page, nullptr);
            ASSERT_EQ(page->isWide(), screen.wide) << page->width();
            // Beside a section an entry may end in an ellipsis; filling the page, none does.
            if (!screen.wide) {
                for (SettingsNavEntry* entry : page->findChildren<SettingsNavEntry*>()) {
                    if (entry->isVisible()) {
                        EXPECT_TRUE(entry->showsWholeText()) << entry->text().toStdString();
                    }
                }
            }
            for (const auto& section : sections) {
                const QString shot = name(section.name, size, theme).replace("labels_", "labels_settings_");
                SCOPED_TRACE(shot.toStdString());
                QTest::mouseClick(page->entry(section.tab), Qt::LeftButton);
                settle();
                save(window, shot);
                SettingsSectionPage* shown = screen.wide ? page->detailPage() : page->pushedPage();
                ASSERT_NE(shown, nullptr);
                ASSERT_TRUE(shown->isVisible());
                if (screen.wide) {
                    EXPECT_LE(shown->mapTo(&window, QPoint(shown->width(), 0)).x(), window.width());
                } else {
                    EXPECT_EQ(window.topView(), shown);
                    EXPECT_EQ(shown->width(), window.width());
                }
                EXPECT_EQ(cutLabels(*shown).join(" | ").toStdString(), "");
                auto* area = shown->findChild<QScrollArea*>();
                ASSERT_NE(area, nullptr);
                // Over the shell or beside the list, a section fits its width without scrolling sideways.
                const QScrollBar* sideways = area->horizontalScrollBar();
                EXPECT_EQ(sideways->maximum(), 0);
                const QWidget* viewport = area->viewport();
                for (const QWidget* child : area->widget()->findChildren<QWidget*>()) {
                    if (!child->isVisible() || child->isWindow())
                        continue;
                    const int left = child->mapTo(area->widget(), QPoint(0, 0)).x() - sideways->minimum();
                    EXPECT_GE(left, 0) << child->metaObject()->className();
                    EXPECT_LE(left + child->width(), viewport->width() + sideways->maximum())
                        << child->metaObject()->className() << " " << child->objectName().toStdString();
                }
                if (!screen.wide) {
                    QTest::mouseClick(shown->backButton(), Qt::LeftButton);
                    settle();
                    ASSERT_EQ(page->pushedPage(), nullptr);
                }
            }
        }
    }
}
