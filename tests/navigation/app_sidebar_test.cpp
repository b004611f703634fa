#include "navigation/app_sidebar.h"

#include "navigation/drawer_item.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {
void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QStringList sectionHeadings(const AppSidebar& sidebar) {
    QStringList headings;
    for (QLabel* label : sidebar.findChildren<QLabel*>(QStringLiteral("sidebar_section")))
        headings << label->text();
    return headings;
}
} // namespace

TEST(AppSidebarTest, WidthsFollowModeAndPresentation) {
    struct Case {
        SidebarMode mode;
        SidebarPresentation presentation;
        int width;
    } cases[] = {
        {SidebarMode::icons, SidebarPresentation::dock, 64},
        {SidebarMode::pages, SidebarPresentation::dock, 196},
        {SidebarMode::icons, SidebarPresentation::modal, 260},
        {SidebarMode::pages, SidebarPresentation::modal, 260},
    };
    for (const Case& c : cases) {
        AppSidebar sidebar(c.mode, c.presentation, QStringLiteral("/"));
        EXPECT_EQ(sidebar.width(), c.width);
    }
}

TEST(AppSidebarTest, ActiveEntryIsTheRouteOrOneBelowIt) {
    struct Case {
        const char* current;
        const char* route;
        bool active;
    } cases[] = {
        {"/", "/", true},           {"/products", "/", false},        {"/products/42", "/products", true},
        {"/products", "/products", true}, {"/reportsx", "/reports", false}, {"/reports/gst", "/reports", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AppSidebar::isActive(QString::fromUtf8(c.current), QString::fromUtf8(c.route)), c.active)
            << c.current << " " << c.route;
}

TEST(AppSidebarTest, LabelledDockShowsSectionsModeControlAndOnlyTheCurrentEntryActive) {
    AppSidebar sidebar(SidebarMode::pages, SidebarPresentation::dock, QStringLiteral("/products/42"));
    EXPECT_EQ(sectionHeadings(sidebar),
              (QStringList{"OVERVIEW", "INVENTORY", "TRANSACTIONS", "PEOPLE", "FINANCIALS", "BUSINESS"}));
    auto* control = sidebar.findChild<QPushButton*>(QStringLiteral("sidebar_mode_control"));
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->toolTip(), QStringLiteral("Collapse to icons"));
    for (const DrawerItem& item : DrawerItem::all()) {
        QPushButton* entry = sidebar.entry(item.key);
        ASSERT_NE(entry, nullptr) << item.key.toStdString();
        EXPECT_EQ(entry->property("active").toBool(), item.key == QLatin1String("products")) << item.key.toStdString();
        EXPECT_EQ(entry->toolTip(), item.label);
    }

    QSignalSpy modes(&sidebar, &AppSidebar::modeChangeRequested);
    control->click();
    ASSERT_EQ(modes.size(), 1);
    EXPECT_EQ(modes.at(0).at(0).value<SidebarMode>(), SidebarMode::icons);
}

TEST(AppSidebarTest, IconsModeHasNoHeadingsAndModalHasNoModeControl) {
    AppSidebar icons(SidebarMode::icons, SidebarPresentation::dock, QStringLiteral("/"));
    EXPECT_TRUE(sectionHeadings(icons).isEmpty());
    EXPECT_EQ(icons.findChild<QPushButton*>(QStringLiteral("sidebar_mode_control"))->toolTip(),
              QStringLiteral("Expand sidebar labels"));
    EXPECT_TRUE(icons.entry(QStringLiteral("pos"))->text().isEmpty());

    AppSidebar modal(SidebarMode::pages, SidebarPresentation::modal, QStringLiteral("/"));
    EXPECT_EQ(modal.findChild<QPushButton*>(QStringLiteral("sidebar_mode_control")), nullptr);
    QSignalSpy closes(&modal, &AppSidebar::closeRequested);
    QTest::mouseClick(modal.findChild<QWidget*>(QStringLiteral("sidebar_close")), Qt::LeftButton);
    EXPECT_EQ(closes.size(), 1);
}

TEST(AppSidebarTest, EntriesAndBrandAskForTheirRoutes) {
    AppSidebar sidebar(SidebarMode::pages, SidebarPresentation::dock, QStringLiteral("/pos"));
    QSignalSpy routes(&sidebar, &AppSidebar::navigateRequested);
    sidebar.entry(QStringLiteral("pos"))->click(); // also when already active
    settle();
    sidebar.entry(QStringLiteral("godowns"))->click();
    settle();
    sidebar.findChild<QPushButton*>(QStringLiteral("sidebar_brand"))->click();
    settle();
    ASSERT_EQ(routes.size(), 3);
    EXPECT_EQ(routes.at(0).at(0).toString(), QStringLiteral("/pos"));
    EXPECT_EQ(routes.at(1).at(0).toString(), QStringLiteral("/godowns"));
    EXPECT_EQ(routes.at(2).at(0).toString(), QStringLiteral("/"));
}

TEST(AppSidebarTest, ReportsEntryOpensItsSubMenuAndNavigatesOnlyWhenInactive) {
    AppSidebar sidebar(SidebarMode::pages, SidebarPresentation::dock, QStringLiteral("/pos"));
    QSignalSpy routes(&sidebar, &AppSidebar::navigateRequested);
    // From "/pos": the click navigates, and arriving on the route leaves the sub-menu open.
    sidebar.entry(QStringLiteral("reports"))->click();
    settle();
    ASSERT_EQ(routes.size(), 1);
    EXPECT_EQ(routes.at(0).at(0).toString(), QStringLiteral("/reports"));
    sidebar.setCurrentRoute(QStringLiteral("/reports"));
    settle();
    EXPECT_TRUE(sidebar.reportsExpanded());

    // On the active entry a click only closes the sub-menu; it stays closed while the route stays.
    sidebar.entry(QStringLiteral("reports"))->click();
    settle();
    EXPECT_EQ(routes.size(), 1);
    EXPECT_FALSE(sidebar.reportsExpanded());
    sidebar.setCurrentRoute(QStringLiteral("/reports"));
    EXPECT_FALSE(sidebar.reportsExpanded());

    // Opened again by hand, leaving the route does not close it.
    sidebar.entry(QStringLiteral("reports"))->click();
    settle();
    sidebar.setCurrentRoute(QStringLiteral("/"));
    EXPECT_TRUE(sidebar.reportsExpanded());

    AppSidebar onReports(SidebarMode::pages, SidebarPresentation::dock, QStringLiteral("/reports"));
    EXPECT_TRUE(onReports.reportsExpanded());
}

TEST(AppSidebarTest, IconsModeReportsEntryIsAPlainEntry) {
    AppSidebar sidebar(SidebarMode::icons, SidebarPresentation::dock, QStringLiteral("/reports"));
    QSignalSpy routes(&sidebar, &AppSidebar::navigateRequested);
    sidebar.entry(QStringLiteral("reports"))->click();
    settle();
    ASSERT_EQ(routes.size(), 1);
    EXPECT_EQ(routes.at(0).at(0).toString(), QStringLiteral("/reports"));
    EXPECT_EQ(sidebar.entry(QStringLiteral("reports"))->toolTip(), QStringLiteral("Reports"));
}
