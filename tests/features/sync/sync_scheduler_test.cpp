/*
 * Tests when SyncScheduler starts a sync cycle, with the clock, the timers, the random source and
 * the cycle itself under the test's control. Three triggers are covered: an hour of foreground
 * use, a retry after a failure, and a run around midnight moved by a random offset. Tests move
 * time with the timer service, which also advances the clock, and then read how often the push and
 * pull callbacks ran. The scheduler is a singleton, so every test has to dispose it before the
 * fixture's timers go away.
 */
#include "core/platform/platform.h"
#include "core/platform/random_source.h"
#include "features/sync/services/sync_scheduler.h"
#include "support/fake_timer_service.h"
#include "support/platform_fixture.h"

#include <QCoroTask>

namespace {
// The scheduler with a scripted cycle: every push and pull answers the next scripted result at once.
class SyncSchedulerTest : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        // At nine in the morning midnight is 15 hours off, far beyond what the hourly and retry
        // tests advance, so the midnight run cannot add to their counts.
        clock.setNow(QDateTime(QDate(2026, 5, 15), QTime(9, 0)));
        Platform::setTimers(&timers);
        Platform::lifecycle().setState(AppLifecycle::State::Resumed);
        // The callbacks replace the real sign-in check, push and pull. They read the fixture's
        // fields at each call, so a test can change the sign-in or the scripts at any time.
        scheduler().setCycle({[this] { return signedIn; },
                              [this]() -> QCoro::Task<SyncResult> {
                                  ++pushes;
                                  co_return next(pushResults);
                              },
                              [this]() -> QCoro::Task<SyncResult> {
                                  ++pulls;
                                  co_return next(pullResults);
                              }});
    }
    // The scheduler is disposed while its timers still exist. Its callbacks also point into this
    // fixture, so nothing may fire after this.
    void TearDown() override {
        scheduler().dispose();
        Platform::setTimers(nullptr);
        PlatformFixture::TearDown();
    }

    static SyncScheduler& scheduler() { return SyncScheduler::instance(); }
    void start() { QCoro::waitFor(scheduler().initialize()); }

    // Takes the next scripted result from the front of the list. An empty script means success, so
    // a test lists only the failures it needs.
    static SyncResult next(QList<SyncResult>& script) {
        return script.isEmpty() ? SyncResult{true, QStringLiteral("ok"), {}, {}, {}, {}, {}}
                                : script.takeFirst();
    }

    FakeTimerService timers{clock};
    bool signedIn = true;
    int pushes = 0;
    int pulls = 0;
    QList<SyncResult> pushResults;
    QList<SyncResult> pullResults;
};
} // namespace

TEST_F(SyncSchedulerTest, RunsAfterAnHourOfForegroundUseOnly) {
    start();
    timers.advanceSeconds(3599);
    EXPECT_EQ(pushes, 0);
    timers.advanceSeconds(1);
    EXPECT_EQ(pushes, 1);
    EXPECT_EQ(pulls, 1);
    EXPECT_EQ(scheduler().activeElapsedSeconds(), 0);

    // Background time is not counted, and counting resumes where it stopped.
    timers.advanceSeconds(1000);
    Platform::lifecycle().setState(AppLifecycle::State::Paused);
    // Leaving the foreground stores the count, so it would survive if the program were closed
    // then.
    EXPECT_EQ(preferences.getInt(SyncScheduler::activeElapsedKey), 1000);
    timers.advanceSeconds(5000);
    EXPECT_EQ(scheduler().activeElapsedSeconds(), 1000);
    Platform::lifecycle().setState(AppLifecycle::State::Resumed);
    // 1000 s from before the pause and 2599 s now make 3599, one second short of the hour.
    timers.advanceSeconds(2599);
    EXPECT_EQ(pushes, 1);
    timers.advanceSeconds(1);
    EXPECT_EQ(pushes, 2);
}

TEST_F(SyncSchedulerTest, CountContinuesAfterARestart) {
    // Stored before the start, as an earlier session would have left it: 3590 + 9 is still short
    // and one more second makes 3600.
    preferences.setInt(SyncScheduler::activeElapsedKey, 3590);
    start();
    timers.advanceSeconds(9);
    EXPECT_EQ(pushes, 0);
    timers.advanceSeconds(1);
    EXPECT_EQ(pushes, 1);
}

TEST_F(SyncSchedulerTest, FailuresRetryEveryFiveMinutesUntilThreeInARow) {
    const SyncResult serverError{false, QStringLiteral("Server internal error (502)."), {}, {}, {}, {}, {}};
    pushResults = {serverError, serverError, serverError};
    start();
    timers.advanceSeconds(3600);
    EXPECT_EQ(pushes, 1);
    // A failed push ends the cycle, so nothing is pulled.
    EXPECT_EQ(pulls, 0);
    EXPECT_EQ(scheduler().consecutiveFailures(), 1);
    EXPECT_TRUE(scheduler().isRetryPending());
    timers.advanceSeconds(299);
    EXPECT_EQ(pushes, 1);
    timers.advanceSeconds(1);
    EXPECT_EQ(pushes, 2);
    timers.advanceSeconds(300);
    EXPECT_EQ(pushes, 3);
    EXPECT_EQ(scheduler().consecutiveFailures(), 3);
    // The third failure in a row sets no further retry. The count is kept in the preferences as
    // well.
    EXPECT_FALSE(scheduler().isRetryPending());
    EXPECT_EQ(preferences.getInt(SyncScheduler::failuresKey), 3);

    // The next run is the interval one, an hour of use after the last failure.
    timers.advanceSeconds(3599);
    EXPECT_EQ(pushes, 3);
    timers.advanceSeconds(1);
    EXPECT_EQ(pushes, 4);
    // The three scripted failures are used up, so this push succeeds and the count goes back to 0.
    EXPECT_EQ(scheduler().consecutiveFailures(), 0);
}

TEST_F(SyncSchedulerTest, ExpiredSignInSchedulesNoRetryAndClearsTheCount) {
    // With two failures stored, an ordinary failure would make three and also leave no retry. The
    // count of 0 is what tells this case apart.
    preferences.setInt(SyncScheduler::failuresKey, 2);
    // The push succeeds by default and the pull fails. The message is the only thing that marks
    // this result as an expired sign-in.
    pullResults = {
        SyncResult{false, QStringLiteral("Session expired. Please log in again."), {}, {}, {}, {}, {}}};
    start();
    timers.advanceSeconds(3600);
    EXPECT_EQ(pulls, 1);
    EXPECT_EQ(scheduler().consecutiveFailures(), 0);
    EXPECT_FALSE(scheduler().isRetryPending());
}

TEST_F(SyncSchedulerTest, RetryDueInTheBackgroundIsDroppedAndSuccessCancelsAPendingRetry) {
    pushResults = {SyncResult{false, QStringLiteral("offline"), {}, {}, {}, {}, {}}};
    start();
    timers.advanceSeconds(3600);
    EXPECT_TRUE(scheduler().isRetryPending());
    Platform::lifecycle().setState(AppLifecycle::State::Hidden);
    // The retry falls due after 300 s while the app is hidden. It is used up without a push and
    // not put off until later.
    timers.advanceSeconds(300);
    EXPECT_EQ(pushes, 1);
    EXPECT_FALSE(scheduler().isRetryPending());

    // A later failure schedules a retry, which a successful run then cancels.
    Platform::lifecycle().setState(AppLifecycle::State::Resumed);
    pushResults = {SyncResult{false, QStringLiteral("offline"), {}, {}, {}, {}, {}}};
    QCoro::waitFor(scheduler().triggerSync());
    EXPECT_TRUE(scheduler().isRetryPending());
    QCoro::waitFor(scheduler().triggerSync());
    EXPECT_FALSE(scheduler().isRetryPending());
    EXPECT_EQ(scheduler().consecutiveFailures(), 0);
}

TEST_F(SyncSchedulerTest, NothingRunsWhileNobodyIsSignedIn) {
    signedIn = false;
    start();
    // Two full hours pass, so the hourly run falls due and is held back by the sign-in check. A
    // run asked for directly gives no result at all.
    timers.advanceSeconds(7200);
    EXPECT_EQ(pushes, 0);
    EXPECT_FALSE(QCoro::waitFor(scheduler().triggerSync()).has_value());
}

namespace {
// Returns the same draw whatever bound is asked for, so the midnight offset is known in advance.
class FixedOffsetRandom : public RandomSource {
public:
    explicit FixedOffsetRandom(quint32 value) : _value(value) {}
    QByteArray secureBytes(int count) override { return QByteArray(count, '\x01'); }
    quint32 nextInt(quint32) override { return _value; }

private:
    quint32 _value;
};
} // namespace

TEST_F(SyncSchedulerTest, MidnightRunIsShiftedByTheRandomOffset) {
    struct Case {
        QTime now;
        quint32 draw; // offset = draw - 600 seconds
        // Measured from `now`. At 23:00 a draw of 1200 moves midnight to 00:10, which is 4200 s
        // away, and a draw of 0 moves it to 23:50, 3000 s away.
        qint64 expectedDelaySeconds;
    };
    const Case cases[] = {
        {QTime(23, 0), 600, 3600}, // no shift
        {QTime(23, 0), 1200, 3600 + 600},
        {QTime(23, 0), 0, 3600 - 600},
        {QTime(23, 55), 0, 10}, // 00:00 - 600 s lies in the past: ten seconds
    };
    for (const auto& c : cases) {
        FixedOffsetRandom random(c.draw);
        // The random source, the clock and the lifecycle state are set before the start, because
        // the start is when the midnight run is planned.
        Platform::setRandom(&random);
        clock.setNow(QDateTime(QDate(2026, 5, 15), c.now));
        Platform::lifecycle().setState(AppLifecycle::State::Hidden); // keep the hourly count out of it
        start();
        const qint64 delay = (timers.nextDueMsExcludingRepeating() - clock.nowMs()) / 1000;
        EXPECT_EQ(delay, c.expectedDelaySeconds) << c.now.toString().toStdString() << " draw " << c.draw;
        // Dropping the timers here keeps this case's midnight run from being the next one due in
        // the following case. The random source is local to the loop, so its pointer is withdrawn
        // too.
        scheduler().dispose();
        Platform::setRandom(nullptr);
    }
}

TEST_F(SyncSchedulerTest, MidnightRunFiresInTheForegroundAndIsRescheduled) {
    // Ten minutes before midnight with a draw of 600, so there is no shift and the run is due
    // after exactly 600 s. That is too little use for the hourly run, so the one push is the
    // midnight one.
    clock.setNow(QDateTime(QDate(2026, 5, 15), QTime(23, 50)));
    FixedOffsetRandom random(600);
    Platform::setRandom(&random);
    start();
    timers.advanceSeconds(600);
    EXPECT_EQ(pushes, 1);
    // The next run is a full day on, not the midnight that has just been reached.
    EXPECT_EQ(timers.nextDueMsExcludingRepeating(),
              QDateTime(QDate(2026, 5, 17), QTime(0, 0)).toMSecsSinceEpoch());

    // Falling due in the background, it does not run but is scheduled again for the next midnight.
    Platform::lifecycle().setState(AppLifecycle::State::Paused);
    timers.advanceSeconds(24 * 3600);
    EXPECT_EQ(pushes, 1);
    EXPECT_EQ(timers.nextDueMsExcludingRepeating(),
              QDateTime(QDate(2026, 5, 18), QTime(0, 0)).toMSecsSinceEpoch());
    Platform::setRandom(nullptr);
}
