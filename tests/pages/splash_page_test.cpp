#include "pages/splash_page.h"

#include "core/platform/platform.h"
#include "core/providers/state_holder_registry.h"
#include "features/auth/presentation/pages/login_page.h"
#include "features/auth/presentation/providers/auth_provider.h"
#include "features/sync/services/sync_scheduler.h"
#include "navigation/route_stack.h"
#include "support/fake_timer_service.h"
#include "support/platform_fixture.h"

#include <QTest>
#include <QTimer>

namespace {
class SplashPageTest : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        Platform::setTimers(&timers);
        registry.add<AuthProvider>();
    }
    void TearDown() override {
        SyncScheduler::instance().dispose();
        Platform::setTimers(nullptr);
        PlatformFixture::TearDown();
    }
    void advance(qint64 ms) {
        timers.advanceMs(ms);
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The program closes the way it does on the desktop: its event loop ends.
    static void closeProgram() {
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        QCoreApplication::exec();
    }

    FakeTimerService timers{clock};
    StateHolderRegistry registry;
};
} // namespace

TEST_F(SplashPageTest, StepsThroughItsMessagesAndLeavesTheSplashRouteForLogin) {
    RouteStack routes;
    auto* splash = new SplashPage;
    QPointer<SplashPage> alive(splash);
    routes.push(QStringLiteral("/splash"), splash);
    routes.show();
    EXPECT_EQ(splash->statusText(), QStringLiteral("Initializing application..."));
    advance(499);
    EXPECT_EQ(splash->statusText(), QStringLiteral("Initializing application..."));
    advance(1);
    EXPECT_EQ(splash->statusText(), QStringLiteral("Loading business modules & offline database..."));
    advance(600);
    EXPECT_EQ(splash->statusText(), QStringLiteral("Ready"));
    EXPECT_EQ(routes.topName(), QStringLiteral("/splash"));
    advance(300);
    // Nobody is signed in: the route goes to the login page.
    EXPECT_EQ(routes.topName(), QStringLiteral("/login"));
    EXPECT_NE(qobject_cast<LoginPage*>(routes.topView()), nullptr);
    EXPECT_TRUE(alive.isNull());
}

TEST_F(SplashPageTest, UnderAnotherRouteItStaysAndAGoneSplashStopsItsSequence) {
    RouteStack routes;
    auto* splash = new SplashPage;
    routes.push(QStringLiteral("/"), splash);
    for (const qint64 step : {500, 600, 300})
        advance(step);
    EXPECT_EQ(splash->statusText(), QStringLiteral("Ready"));
    EXPECT_EQ(routes.topView(), splash);

    auto* gone = new SplashPage;
    delete gone;
    for (const qint64 step : {500, 600, 300})
        advance(step); // its restore still runs; nothing of the page is touched
    EXPECT_EQ(registry.get<AuthProvider>().status(), AuthStatus::unauthenticated);
}

// Closing the program during any of the three waits ends the sequence there: no step after it runs,
// and nothing is left waiting on a timer (or held by a suspended sequence) once the program is gone.
TEST_F(SplashPageTest, TheProgramClosingEndsTheSequenceInWhicheverWaitItIs) {
    struct Case {
        QList<qint64> steps;
        QString shown;
    };
    const QList<Case> cases{
        {{}, QStringLiteral("Initializing application...")},
        {{500}, QStringLiteral("Loading business modules & offline database...")},
        {{500, 600}, QStringLiteral("Ready")},
    };
    for (const auto& [steps, shown] : cases) {
        SCOPED_TRACE(shown.toStdString());
        RouteStack routes;
        auto* splash = new SplashPage;
        routes.push(QStringLiteral("/splash"), splash);
        for (const qint64 step : steps)
            advance(step);
        ASSERT_EQ(splash->statusText(), shown);
        const int waiting = timers.activeTimerCount();
        closeProgram();
        EXPECT_EQ(timers.activeTimerCount(), waiting - 1);
        advance(1400);
        EXPECT_EQ(splash->statusText(), shown);
        EXPECT_EQ(routes.topView(), splash);
    }
}
