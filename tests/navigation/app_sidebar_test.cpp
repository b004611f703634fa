/*
 * Builds AppSidebar in its modes and presentations, clicks its widgets and checks both what it
 * shows and which signals it sends. The sidebar asks for a route or a mode by signal, and the
 * tests play the part of the shell by calling setCurrentRoute() themselves. Its constructor is
 * given no state holders: the two fixtures put a StateHolderRegistry with one provider in place,
 * and the sidebar finds that provider by itself. Without such a registry it must still list its
 * entries and navigate. Child widgets are found by object name, and settle() has to run between a
 * change and a check that depends on rebuilt widgets.
 */
#include "navigation/app_sidebar.h"

#include "core/database/app_database.h"
#include "core/database/sql_connection.h"
#include "core/models/user_session.h"
#include "core/providers/state_holder_registry.h"
#include "core/services/session_service.h"
#include "features/partnership/presentation/providers/partner_provider.h"
#include "features/reports/presentation/providers/report_group.h"
#include "features/reports/presentation/providers/reports_provider.h"
#include "navigation/drawer_item.h"
#include "support/database_reads.h"
#include "support/platform_fixture.h"

#include <QAccessible>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {
// Runs what is queued first, since that may start database reads, then waits for those reads. The
// last call is needed because processEvents() alone does not carry out deleteLater() here: a
// replaced widget would stay in the object tree, and findChild() could still return it.
void settle() {
    QCoreApplication::processEvents();
    waitForDatabaseReads();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Collects the texts in the order findChildren() gives them, so comparing the result with a list
// checks the order of the sections as well as their names. No headings gives an empty list.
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
        {SidebarMode::pages, SidebarPresentation::dock, 196}, // or what its titles need, if more
        {SidebarMode::icons, SidebarPresentation::modal, 260},
        {SidebarMode::pages, SidebarPresentation::modal, 260},
    };
    for (const Case& c : cases) {
        AppSidebar sidebar(c.mode, c.presentation, QStringLiteral("/"));
        // The labelled dock has no fixed width, as its titles depend on the font. The test
        // therefore accepts a range, from 196 up to but not including the 260 of the modal form,
        // while the other three cases must match exactly.
        if (c.mode == SidebarMode::pages && c.presentation == SidebarPresentation::dock) {
            EXPECT_GE(sidebar.width(), c.width);
            EXPECT_LT(sidebar.width(), 260);
        } else {
            EXPECT_EQ(sidebar.width(), c.width);
        }
    }
}

// A route matches at whole path segments. "/products/42" lies below "/products", but "/reportsx"
// merely begins with the same letters as "/reports" and must not light it up. "/" has to match
// exactly, because as a prefix it would be active on every page.
TEST(AppSidebarTest, ActiveEntryIsTheRouteOrOneBelowIt) {
    struct Case {
        const char* current;
        const char* route;
        bool active;
    } cases[] = {
        {"/", "/", true},
        {"/products", "/", false},
        {"/products/42", "/products", true},
        {"/products", "/products", true},
        {"/reportsx", "/reports", false},
        {"/reports/gst", "/reports", true},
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
    // Goes through the whole drawer list, so an item added there without a sidebar entry fails
    // here by its key. With the route "/products/42", the entry with the key "products" is the one
    // that may be active.
    for (const DrawerItem& item : DrawerItem::all()) {
        QPushButton* entry = sidebar.entry(item.key);
        ASSERT_NE(entry, nullptr) << item.key.toStdString();
        EXPECT_EQ(entry->property("active").toBool(), item.key == QLatin1String("products"))
            << item.key.toStdString();
        EXPECT_EQ(entry->toolTip(), item.label);
        // What a labelled entry reads as: "Dues & Credit" keeps its "&" instead of underlining the
        // blank after it.
        if (!entry->text().isEmpty()) {
            // By default a button's accessible name is its text with the mnemonic marker taken
            // out. A literal "&" survives that when it is doubled in the button text, so the name
            // equals the label if the escaping was done.
            EXPECT_EQ(QAccessible::queryAccessibleInterface(entry)->text(QAccessible::Name), item.label);
        }
    }

    QSignalSpy modes(&sidebar, &AppSidebar::modeChangeRequested);
    control->click();
    ASSERT_EQ(modes.size(), 1);
    // The signal carries the mode being asked for, not the current one: a click in pages mode
    // sends icons.
    EXPECT_EQ(modes.at(0).at(0).value<SidebarMode>(), SidebarMode::icons);
}

TEST(AppSidebarTest, IconsModeHasNoHeadingsAndModalHasNoModeControl) {
    AppSidebar icons(SidebarMode::icons, SidebarPresentation::dock, QStringLiteral("/"));
    EXPECT_TRUE(sectionHeadings(icons).isEmpty());
    // The same control is present in both dock modes, and its tooltip names what a click would do
    // next.
    EXPECT_EQ(icons.findChild<QPushButton*>(QStringLiteral("sidebar_mode_control"))->toolTip(),
              QStringLiteral("Expand sidebar labels"));
    EXPECT_TRUE(icons.entry(QStringLiteral("pos"))->text().isEmpty());

    AppSidebar modal(SidebarMode::pages, SidebarPresentation::modal, QStringLiteral("/"));
    EXPECT_EQ(modal.findChild<QPushButton*>(QStringLiteral("sidebar_mode_control")), nullptr);
    QSignalSpy closes(&modal, &AppSidebar::closeRequested);
    // The close control is looked up as a plain QWidget, which has no click(), so a real mouse
    // click is sent to it.
    QTest::mouseClick(modal.findChild<QWidget*>(QStringLiteral("sidebar_close")), Qt::LeftButton);
    EXPECT_EQ(closes.size(), 1);
}

TEST(AppSidebarTest, EntriesAndBrandAskForTheirRoutes) {
    AppSidebar sidebar(SidebarMode::pages, SidebarPresentation::dock, QStringLiteral("/pos"));
    QSignalSpy routes(&sidebar, &AppSidebar::navigateRequested);
    // The sidebar starts on "/pos", so this click asks for the route already shown. It must still
    // be sent, which makes three requests from three clicks.
    sidebar.entry(QStringLiteral("pos"))->click(); // also when already active
    settle();
    sidebar.entry(QStringLiteral("godowns"))->click();
    settle();
    sidebar.findChild<QPushButton*>(QStringLiteral("sidebar_brand"))->click();
    settle();
    // Stops the test when a signal is missing, since the at() calls below need all three entries
    // to exist.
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
    // The click has only asked for "/reports". The sidebar learns that the page was reached
    // through this call, as it would from the shell.
    sidebar.setCurrentRoute(QStringLiteral("/reports"));
    settle();
    EXPECT_TRUE(sidebar.reportsExpanded());

    // On the active entry a click only closes the sub-menu; it stays closed while the route stays.
    sidebar.entry(QStringLiteral("reports"))->click();
    settle();
    // The count is still 1 from the first click, which shows that closing the sub-menu sent no
    // second request.
    EXPECT_EQ(routes.size(), 1);
    EXPECT_FALSE(sidebar.reportsExpanded());
    // Setting a route that is already current must not count as arriving there. Otherwise any
    // repeated update would reopen a sub-menu the user had just closed.
    sidebar.setCurrentRoute(QStringLiteral("/reports"));
    EXPECT_FALSE(sidebar.reportsExpanded());

    // Opened again by hand, leaving the route does not close it.
    sidebar.entry(QStringLiteral("reports"))->click();
    settle();
    sidebar.setCurrentRoute(QStringLiteral("/"));
    EXPECT_TRUE(sidebar.reportsExpanded());

    // A sidebar built on the reports route starts with its sub-menu open, without a click or a
    // route change.
    AppSidebar onReports(SidebarMode::pages, SidebarPresentation::dock, QStringLiteral("/reports"));
    EXPECT_TRUE(onReports.reportsExpanded());
}

TEST(AppSidebarTest, IconsModeReportsEntryIsAPlainEntry) {
    AppSidebar sidebar(SidebarMode::icons, SidebarPresentation::dock, QStringLiteral("/reports"));
    QSignalSpy routes(&sidebar, &AppSidebar::navigateRequested);
    // With icons alone there is no sub-menu to toggle, so a click on the active entry asks for its
    // route again. In pages mode the same click sends nothing.
    sidebar.entry(QStringLiteral("reports"))->click();
    settle();
    ASSERT_EQ(routes.size(), 1);
    EXPECT_EQ(routes.at(0).at(0).toString(), QStringLiteral("/reports"));
    EXPECT_EQ(sidebar.entry(QStringLiteral("reports"))->toolTip(), QStringLiteral("Reports"));
}

namespace {
// A registry holding the reports state holder, over a fresh business file.
class AppSidebarReportsTest : public PlatformFixture {
protected:
    // The base fixture goes first, so the platform is ready before the provider is made.
    // TearDown() runs the other way round and drops the registry before the platform under it is
    // taken down.
    void SetUp() override {
        PlatformFixture::SetUp();
        registry = std::make_unique<StateHolderRegistry>();
        registry->add<ReportsProvider>();
    }
    void TearDown() override {
        registry.reset();
        PlatformFixture::TearDown();
    }

    // Returns null when the report has no button, which is the case while its group is closed.
    // listed() relies on this to tell open groups from closed ones.
    static QPushButton* report(const AppSidebar& sidebar, const char* id) {
        return sidebar.findChild<QPushButton*>(QStringLiteral("sidebar_report_") + QString::fromUtf8(id));
    }
    // The ids of the listed reports, and of the selected ones.
    static QStringList listed(const AppSidebar& sidebar, bool selectedOnly = false) {
        // Walks the catalogue and not the widgets, so the ids come out in catalogue order however
        // the buttons are arranged. The selected ones are read from the buttons' "selected"
        // property, so this reports what the sidebar shows and not what the provider holds.
        QStringList ids;
        for (const ReportGroup& group : ReportGroup::catalogue())
            for (const ReportItem& item : group.items)
                if (QPushButton* entry = report(sidebar, item.id.toUtf8().constData()))
                    if (!selectedOnly || entry->property("selected").toBool())
                        ids << item.id;
        return ids;
    }

    // The same provider instance that the sidebar follows, so a selection made through it stands
    // for one made elsewhere in the program.
    ReportsProvider& reports() { return registry->get<ReportsProvider>(); }
    std::unique_ptr<StateHolderRegistry> registry;
};
} // namespace

TEST_F(AppSidebarReportsTest, SubMenuListsTheSelectedReportsGroupAndHighlightsIt) {
    AppSidebar sidebar(SidebarMode::pages, SidebarPresentation::dock, QStringLiteral("/reports"));
    ASSERT_TRUE(sidebar.reportsExpanded());
    // The group headers must exist for closed groups too, since they are the way to open them.
    for (const ReportGroup& group : ReportGroup::catalogue())
        EXPECT_NE(sidebar.findChild<QPushButton*>(QStringLiteral("sidebar_report_group_") + group.name),
                  nullptr)
            << group.name.toStdString();
    // Nothing has been selected by the test yet. The provider starts on gst_summary, so its group
    // is open with four reports and the other groups list none.
    EXPECT_EQ(listed(sidebar), (QStringList{"gst_summary", "gstr1", "gstr3b", "document_summary"}));
    EXPECT_EQ(listed(sidebar, true), QStringList{"gst_summary"});
    EXPECT_EQ(
        report(sidebar, "gst_summary")->toolTip(),
        QStringLiteral("GST Summary — Taxable sales/purchases, output GST, eligible ITC, and estimated net "
                       "tax payable."));
    EXPECT_EQ(
        report(sidebar, "gstr1")->findChildren<QLabel*>(QStringLiteral("sidebar_report_gst_marker")).size(),
        1);

    // A header opens and closes its group; the selected report's group opens again at the next redraw.
    sidebar.findChild<QPushButton*>(QStringLiteral("sidebar_report_group_Parties"))->click();
    settle();
    // Opening a second group does not close the first, so the new report is looked for among those
    // already listed.
    EXPECT_TRUE(listed(sidebar).contains(QStringLiteral("supplier_outstanding")));
    sidebar.findChild<QPushButton*>(QStringLiteral("sidebar_report_group_GST & Tax"))->click();
    settle();
    // The set began with "GST & Tax" and gained "Parties" from the first click. The second click
    // closed "GST & Tax", but the redraw put it back because gst_summary is in it, so both names
    // remain.
    EXPECT_EQ(sidebar.expandedReportGroups(), (QSet<QString>{"Parties", "GST & Tax"}));

    // Selected elsewhere (the report picker): the sidebar follows.
    reports().selectReport(QStringLiteral("expiry"));
    settle();
    // Checks for the one group and not for the exact set, as groups opened earlier may stay open.
    EXPECT_TRUE(sidebar.expandedReportGroups().contains(QStringLiteral("Inventory")));
    EXPECT_EQ(listed(sidebar, true), QStringList{"expiry"});
}

TEST_F(AppSidebarReportsTest, ChoosingAReportSelectsItAndMovesToReportsUnlessAlreadyThere) {
    struct Case {
        const char* route;
        const char* report;
        QStringList routes;
    };
    // "/reports/gst" makes the reports entry active, yet it is not the reports page itself, so
    // choosing a report there still asks for "/reports". Only the exact route "/reports" needs no
    // move. The three reports differ from each other and from the initial gst_summary, so a
    // selection left over from the case before cannot satisfy the check.
    const QList<Case> cases{
        {"/reports", "gstr3b", {}},
        {"/reports/gst", "gstr1", {"/reports"}},
        {"/pos", "document_summary", {"/reports"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.route);
        AppSidebar sidebar(SidebarMode::pages, SidebarPresentation::dock, QString::fromUtf8(c.route));
        if (!sidebar.reportsExpanded()) {
            sidebar.entry(QStringLiteral("reports"))->click(); // opens the sub-menu and asks for "/reports"
            settle();
        }
        // The spy is made after the sub-menu was opened, so the "/reports" request sent by that
        // click is not counted. For "/pos" the list then holds the one request from the report
        // itself.
        QSignalSpy routes(&sidebar, &AppSidebar::navigateRequested);
        // This needs the report's group to be open. It is, because the reports chosen here share
        // the group of the one selected before.
        report(sidebar, c.report)->click();
        settle();
        EXPECT_EQ(reports().selectedReportId(), QString::fromUtf8(c.report));
        // Selecting may start a load. Once settle() has waited for the reads, the provider must
        // have finished it.
        EXPECT_FALSE(reports().isLoading());
        QStringList asked;
        for (const QList<QVariant>& call : routes)
            asked << call.at(0).toString();
        EXPECT_EQ(asked, c.routes);
    }
}

TEST(AppSidebarWithoutReportsTest, AReportEntryOnlyNavigates) {
    AppSidebar sidebar(SidebarMode::pages, SidebarPresentation::dock, QStringLiteral("/pos"));
    sidebar.entry(QStringLiteral("reports"))->click();
    settle();
    QSignalSpy routes(&sidebar, &AppSidebar::navigateRequested);
    auto* entry = sidebar.findChild<QPushButton*>(QStringLiteral("sidebar_report_gstr1"));
    // The button exists without a provider, so the list of reports does not depend on one. There
    // is merely no selection to show.
    ASSERT_NE(entry, nullptr);
    EXPECT_FALSE(entry->property("selected").toBool());
    entry->click();
    settle();
    ASSERT_EQ(routes.size(), 1);
    EXPECT_EQ(routes.at(0).at(0).toString(), QStringLiteral("/reports"));
}

namespace {
// Business 42 signed in, with a registry holding the partner state holder.
class AppSidebarPartnersTest : public PlatformFixture {
protected:
    // The business of the session, the open business file and the receiver in receivePending() are
    // all 42. The transfers count as incoming because these agree, so a change to one number has
    // to be made in all three places.
    void SetUp() override {
        PlatformFixture::SetUp();
        const QJsonObject user{
            {"id", 1}, {"business_id", 42}, {"business", QJsonObject{{"name", "Shop 42"}}}};
        SessionService::instance().saveActiveSession(UserSession::fromLoginPayload("token", user));
        AppDatabase::instance().switchBusiness(QStringLiteral("42"));
        registry = std::make_unique<StateHolderRegistry>();
        registry->add<PartnerProvider>();
    }
    // Undone in reverse: the provider goes first, while the session and the business file it was
    // built on are still there.
    void TearDown() override {
        registry.reset();
        SessionService::instance().clearActiveSession();
        PlatformFixture::TearDown();
    }

    // `count` transfers from business 7 waiting for our answer, then the holder reloads.
    void receivePending(int count) {
        auto db = AppDatabase::instance().database();
        // The id uses the running counter, so it stays unique over several calls: a call with 3
        // gives T1-0, T2-1 and T3-2, and a following call with 1 gives T4-0.
        for (int i = 0; i < count; ++i)
            db->insert("partner_transfers", RowMap{{"id", QStringLiteral("T%1-%2").arg(++received).arg(i)},
                                                   {"donor_business_id", 7},
                                                   {"receiver_business_id", 42},
                                                   {"product_name", "Rice"},
                                                   {"product_sku", "RICE"},
                                                   {"batch_number", "B1"},
                                                   {"quantity", 2.0},
                                                   {"status", "pending"}});
        // The rows went straight into the table, so the provider has not heard of them. loadAll()
        // makes it read again, and settle() waits until the sidebars have followed.
        registry->get<PartnerProvider>().loadAll();
        settle();
    }
    // Null means there is no badge widget at all, not a hidden one, so the checks for null need
    // settle() to have removed the old badge.
    static QLabel* badge(const AppSidebar& sidebar) {
        QPushButton* entry = sidebar.entry(QStringLiteral("partnerships"));
        return entry ? entry->findChild<QLabel*>(QStringLiteral("sidebar_partner_badge")) : nullptr;
    }

    std::unique_ptr<StateHolderRegistry> registry;
    int received = 0;
};
} // namespace

TEST_F(AppSidebarPartnersTest, PendingTransfersShowAsAPillWithLabelsAndADotWithoutAndFollowTheCount) {
    AppSidebar labelled(SidebarMode::pages, SidebarPresentation::dock, QStringLiteral("/"));
    // Two sidebars follow the same provider at once. This one stands on "/partnerships", so it
    // also covers the badge on an active entry.
    AppSidebar icons(SidebarMode::icons, SidebarPresentation::dock, QStringLiteral("/partnerships"));
    EXPECT_EQ(badge(labelled), nullptr);
    EXPECT_EQ(badge(icons), nullptr);

    receivePending(3);
    ASSERT_NE(badge(labelled), nullptr);
    EXPECT_EQ(badge(labelled)->text(), "3");
    ASSERT_NE(badge(icons), nullptr);
    EXPECT_EQ(badge(icons)->text(), "");
    // A redraw must replace the badge and not add another beside it.
    EXPECT_EQ(labelled.findChildren<QLabel*>(QStringLiteral("sidebar_partner_badge")).size(), 1);

    receivePending(1);
    // The three from before are still pending, so the pill shows the total of 3 + 1 and not the
    // size of the last delivery.
    EXPECT_EQ(badge(labelled)->text(), "4");
    // Takes the count to zero behind the provider's back, hence the reload. At zero the badge must
    // vanish and not read "0".
    AppDatabase::instance().database()->execute("UPDATE partner_transfers SET status = 'accepted'");
    registry->get<PartnerProvider>().loadAll();
    settle();
    EXPECT_EQ(badge(labelled), nullptr);
    EXPECT_EQ(badge(icons), nullptr);
}

TEST(AppSidebarWithoutPartnersTest, ThePartnershipsEntryHasNoBadge) {
    AppSidebar sidebar(SidebarMode::pages, SidebarPresentation::dock, QStringLiteral("/partnerships"));
    ASSERT_NE(sidebar.entry(QStringLiteral("partnerships")), nullptr);
    EXPECT_TRUE(sidebar.findChildren<QLabel*>(QStringLiteral("sidebar_partner_badge")).isEmpty());
}

// At the heights of 1366×768 and 1920×1080 screens, with every report group open (so the list
// scrolls and its bar takes its width), every label and entry of the labelled sidebar reads whole,
// the selected report's bolder title included.
TEST_F(AppSidebarReportsTest, EveryLabelReadsWholeWithAllReportGroupsOpen) {
    // The heights come to 712 and 1024. The lower one leaves less room for the list, so both are
    // tried with the same content.
    for (const int height : {768 - 56, 1080 - 56}) {
        // The selected title is drawn bolder and so needs more width. Each of these takes its turn
        // as the selected one before the sidebar is built.
        for (const char* selected : {"gst_summary", "document_summary", "customer_outstanding"}) {
            SCOPED_TRACE(std::to_string(height) + " " + selected);
            reports().selectReport(QString::fromUtf8(selected));
            AppSidebar sidebar(SidebarMode::pages, SidebarPresentation::dock, QStringLiteral("/reports"));
            sidebar.resize(sidebar.width(), height);
            // The sidebar has to be shown, because isVisible() is false for the children of a
            // window that is not, and the loops below would then skip everything.
            sidebar.show();
            settle();
            // A click on a header toggles it, so groups that are already open are left out;
            // clicking them would close them.
            for (const ReportGroup& group : ReportGroup::catalogue())
                if (!sidebar.expandedReportGroups().contains(group.name)) {
                    sidebar.findChild<QPushButton*>(QStringLiteral("sidebar_report_group_") + group.name)
                        ->click();
                    settle();
                }
            // Makes sure the reports are really listed, so that the width checks cannot pass
            // merely because there was nothing to measure.
            for (const ReportGroup& group : ReportGroup::catalogue())
                for (const ReportItem& item : group.items)
                    ASSERT_NE(report(sidebar, item.id.toUtf8().constData()), nullptr);
            for (QLabel* label : sidebar.findChildren<QLabel*>()) {
                if (label->text().isEmpty() || !label->isVisible())
                    continue;
                // A label needs room for its text on one line in its own font: a text 120 pixels
                // wide in a label of 110 would be cut and fails here.
                EXPECT_GE(label->width(), QFontMetrics(label->font()).horizontalAdvance(label->text()))
                    << label->text().toStdString();
            }
            for (QPushButton* entry : sidebar.findChildren<QPushButton*>()) {
                if (entry->text().isEmpty() || !entry->isVisible())
                    continue;
                // A button needs more than its text, such as padding and an icon, so its own size
                // hint is the measure.
                EXPECT_GE(entry->width(), entry->sizeHint().width()) << entry->text().toStdString();
            }
        }
    }
}
