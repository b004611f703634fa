/*
 * Checks when a holder of business data is reloaded, cleared or only marked stale, by recording
 * the calls to its callbacks. The hub is one instance shared by all tests, so holders are local
 * objects that drop out of it when they are destroyed. A bill marks its followers stale at once
 * but leaves reloading to the event loop, while reloadAll does its reloads before it returns. The
 * tests therefore run processEvents before they count what a bill or a newly shown page has
 * caused.
 */
#include "core/providers/business_data_hub.h"

#include <QCoreApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>

// The dashboard is registered before the units but reloads after them: ReloadOrder decides, not
// the order of registration. A BusinessChangeOnly holder sits out reloadAll and comes last on a
// business change.
TEST(BusinessDataHubTest, ReloadsInOrderClearsOnBusinessChangeAndForgetsDestroyedHolders) {
    QStringList calls;
    auto dashboard = std::make_unique<QObject>();
    auto units = std::make_unique<QObject>();
    auto session = std::make_unique<QObject>();
    auto& hub = BusinessDataHub::instance();
    hub.registerHolder(
        BusinessDataHub::ReloadOrder::Dashboard, dashboard.get(), [&] { calls << "dashboard"; },
        [&] { calls << "clear dashboard"; });
    hub.registerHolder(
        BusinessDataHub::ReloadOrder::Units, units.get(), [&] { calls << "units"; },
        [&] { calls << "clear units"; });
    hub.registerHolder(BusinessDataHub::ReloadOrder::BusinessChangeOnly, session.get(),
                       [&] { calls << "session"; });

    hub.reloadAll();
    EXPECT_EQ(calls, (QStringList{"units", "dashboard"}));

    calls.clear();
    hub.announceBusinessChanged();
    // Every clear runs before the first reload, so no holder reloads while another still has the
    // former business's data. The session gave no clear callback, so only its reload appears.
    EXPECT_EQ(calls, (QStringList{"clear units", "clear dashboard", "units", "dashboard", "session"}));

    calls.clear();
    // Nothing unregisters the units holder; destroying it must be enough, or its callbacks would
    // run after it is gone.
    units.reset();
    hub.reloadAll();
    EXPECT_EQ(calls, (QStringList{"dashboard"}));
}

// After a bill, a holder reloads at once when a shown page shows it, and otherwise when one of its
// pages is next shown; two bills before the event loop runs cost one reload.
TEST(BusinessDataHubTest, ABillReloadsWhatIsShownAtOnceAndTheRestWhenTheirPageIsShown) {
    using OnShow = BusinessDataHub::OnShow;
    struct Case {
        const char* name;
        bool followsBills;
        bool pageShown;
        OnShow onShow;
        // The reload counts are running totals, not counts for each step: 0, 1, 2 means none after
        // the bills and one for each show.
        int reloadsAfterBills;
        bool staleAfterBills;
        int reloadsAfterShow;
        int reloadsAfterSecondShow;
    };
    // The last case shows that OnShow::always does not depend on staleness: the bills cause no
    // reload and no mark, yet the count still goes to 1 and 2 as the page is shown twice.
    const Case cases[] = {
        {"shown page", true, true, OnShow::ifStale, 1, false, 1, 1},
        {"hidden page, reloads if stale", true, false, OnShow::ifStale, 0, true, 1, 1},
        {"hidden page, reloads on every show", true, false, OnShow::always, 0, true, 1, 2},
        {"holder no bill changes", false, false, OnShow::ifStale, 0, false, 0, 0},
        {"shown page of a holder no bill changes", false, true, OnShow::always, 0, false, 1, 2},
    };
    auto& hub = BusinessDataHub::instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Holder and page live for one case only, so the next case does not find them in the
        // shared hub.
        QObject holder;
        int reloads = 0;
        hub.registerHolder(BusinessDataHub::ReloadOrder::Sales, &holder, [&] { ++reloads; });
        if (c.followsBills)
            hub.followBills(&holder);
        QWidget page;
        hub.showsHolder(&page, &holder, c.onShow);
        // Hides the page first, because show() on a visible widget sends no show event. The event
        // loop then runs whatever the show has queued.
        const auto showAgain = [&] {
            page.hide();
            page.show();
            QCoreApplication::processEvents();
        };
        if (c.pageShown)
            showAgain();
        // The first show may already have caused a reload, as with OnShow::always, so counting
        // starts here.
        reloads = 0;

        hub.announceBillWritten();
        hub.announceBillWritten();
        EXPECT_EQ(reloads, 0) << "the writer's own screen comes first";
        QCoreApplication::processEvents();
        EXPECT_EQ(reloads, c.reloadsAfterBills);
        EXPECT_EQ(hub.isStale(&holder), c.staleAfterBills);

        showAgain();
        EXPECT_EQ(reloads, c.reloadsAfterShow);
        EXPECT_FALSE(hub.isStale(&holder));
        showAgain();
        EXPECT_EQ(reloads, c.reloadsAfterSecondShow);
    }
}

// A pull reloads at once what a shown page shows and every holder it cannot tell is unseen; a holder
// that follows bills and whose pages are all hidden reads it in when one is shown.
TEST(BusinessDataHubTest, APullReloadsWhatMayBeSeenAndTheRestWhenTheirPageIsShown) {
    using OnShow = BusinessDataHub::OnShow;
    struct Case {
        const char* name;
        bool followsBills;
        bool hasPage;
        bool pageShown;
        OnShow onShow;
        int reloadsAfterPull;
        bool staleAfterPull;
        int reloadsAfterShow;
    };
    // In the third case the page is both stale and set to reload on every show, which must still
    // cost one reload, not two. The follower without a page reloads at once, since no later show
    // could bring it up to date.
    const Case cases[] = {
        {"follower on a shown page", true, true, true, OnShow::ifStale, 1, false, 1},
        {"follower on a hidden page", true, true, false, OnShow::ifStale, 0, true, 1},
        {"follower on a hidden page, reloads on every show", true, true, false, OnShow::always, 0, true, 1},
        {"follower without a page", true, false, false, OnShow::ifStale, 1, false, 1},
        {"holder no bill changes, hidden page", false, true, false, OnShow::ifStale, 1, false, 1},
    };
    auto& hub = BusinessDataHub::instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QObject holder;
        int reloads = 0;
        hub.registerHolder(BusinessDataHub::ReloadOrder::Sales, &holder, [&] { ++reloads; });
        if (c.followsBills)
            hub.followBills(&holder);
        QWidget page;
        // Without this call the hub knows of no page for the holder, so showing the widget further
        // down adds no reload.
        if (c.hasPage)
            hub.showsHolder(&page, &holder, c.onShow);
        if (c.pageShown) {
            page.show();
            QCoreApplication::processEvents();
        }
        reloads = 0;

        hub.reloadAll();
        EXPECT_EQ(reloads, c.reloadsAfterPull);
        EXPECT_EQ(hub.isStale(&holder), c.staleAfterPull);
        // A page that was visible all along is not shown again; its count just has to stay the
        // same.
        if (!c.pageShown) {
            page.show();
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(reloads, c.reloadsAfterShow);
        EXPECT_FALSE(hub.isStale(&holder));
    }
}

TEST(BusinessDataHubTest, APullOrABusinessChangeLeavesNothingStale) {
    auto& hub = BusinessDataHub::instance();
    QObject holder;
    hub.registerHolder(BusinessDataHub::ReloadOrder::Dues, &holder, [] {});
    hub.followBills(&holder);
    for (const auto& reloadEverything : std::initializer_list<std::function<void()>>{
             [&] { hub.reloadAll(); }, [&] { hub.announceBusinessChanged(); }}) {
        // The mark must be there before the event loop runs. The holder has no page, so only the
        // call under test can take the mark away.
        hub.announceBillWritten();
        ASSERT_TRUE(hub.isStale(&holder));
        reloadEverything();
        EXPECT_FALSE(hub.isStale(&holder));
    }
}

// A pull started by the user announces the bills it brought and then reloads everything: a holder on a
// shown page reads once, not once for each.
TEST(BusinessDataHubTest, BillsAPullBroughtAndTheReloadAfterItReadAShownPageOnce) {
    auto& hub = BusinessDataHub::instance();
    QObject holder;
    int reloads = 0;
    hub.registerHolder(BusinessDataHub::ReloadOrder::Sales, &holder, [&] { ++reloads; });
    hub.followBills(&holder);
    QWidget page;
    hub.showsHolder(&page, &holder);
    page.show();
    QCoreApplication::processEvents();
    reloads = 0;

    // The bill leaves a reload waiting for the event loop. reloadAll then reads the holder and
    // clears its mark, so the waiting pass must find nothing to do: 1 reload, not 2.
    hub.announceBillWritten();
    hub.reloadAll();
    QCoreApplication::processEvents();
    EXPECT_EQ(reloads, 1);
    EXPECT_FALSE(hub.isStale(&holder));
}
