/*
 * Decides when a push followed by a pull runs, and keeps runs from overlapping. The one-second
 * tick, the midnight timer and the retry timer all end in triggerSync(), which skips when nobody
 * is signed in or _running is set. Its outcome then resets or raises the two counters that steer
 * the next run, and these are stored so that they outlive the process. initialize() restores them
 * before it starts the timers, and dispose() stops the timers before it stores them a last time.
 */
#include "features/sync/services/sync_scheduler.h"

#include "core/platform/clock.h"
#include "core/platform/platform.h"
#include "core/platform/preferences_store.h"
#include "core/platform/random_source.h"
#include "core/platform/timer_service.h"
#include "core/services/auth_service.h"
#include "features/sync/services/sync_service.h"

#include <QDebug>

#include <exception>

SyncScheduler& SyncScheduler::instance() {
    static SyncScheduler scheduler;
    return scheduler;
}

SyncScheduler::SyncScheduler()
    : _cycle{[] { return AuthService::instance().isAuthenticated(); },
             [] { return SyncService::instance().pushToCloud(); },
             [] { return SyncService::instance().pullFromCloud(); }} {}

SyncScheduler::~SyncScheduler() = default;

void SyncScheduler::setCycle(Cycle cycle) {
    _cycle = std::move(cycle);
}

QCoro::Task<> SyncScheduler::initialize() {
    // Dropping an earlier connection keeps a second initialize() from having each state change
    // handled twice.
    QObject::disconnect(_lifecycleConnection);
    _lifecycleConnection = connect(&Platform::lifecycle(), &AppLifecycle::stateChanged, this,
                                   &SyncScheduler::didChangeAppLifecycleState);
    _foreground = Platform::lifecycle().isForeground();

    PreferencesStore& prefs = Platform::preferences();
    _activeElapsedSeconds = prefs.getInt(activeElapsedKey).value_or(0);
    _consecutiveFailures = static_cast<int>(prefs.getInt(failuresKey).value_or(0));

    _startActiveTimer();
    _scheduleMidnightSync();
    _persistTimer =
        Platform::timers().start(kPersistIntervalSeconds * 1000, true, [this] { _persistState(); });
    qInfo().noquote() << "SyncScheduler initialized. Restored active elapsed seconds: " +
                             QString::number(_activeElapsedSeconds);
    co_return;
}

void SyncScheduler::dispose() {
    QObject::disconnect(_lifecycleConnection);
    _activeTimer.reset();
    _retryTimer.reset();
    _midnightTimer.reset();
    _persistTimer.reset();
    // Stores the seconds counted since the last periodic save, which would otherwise be lost.
    _persistState();
}

void SyncScheduler::didChangeAppLifecycleState(AppLifecycle::State state) {
    if (state == AppLifecycle::State::Resumed) {
        _foreground = true;
        _startActiveTimer();
    } else {
        // Every state but Resumed stops the count. It is stored at once, as the process may end in
        // the background without dispose().
        _foreground = false;
        _stopActiveTimer();
        _persistState();
    }
}

void SyncScheduler::_startActiveTimer() {
    // The assignment drops the timer held before, so repeated calls leave one ticking and no
    // second is counted twice.
    _activeTimer = Platform::timers().start(1000, true, [this] { onActiveTick(); });
}

void SyncScheduler::_stopActiveTimer() {
    _activeTimer.reset();
}

void SyncScheduler::onActiveTick() {
    if (!_foreground)
        return;
    ++_activeElapsedSeconds;
    // The counter is reset by the run's outcome, not here. If the hour is reached while another
    // run is under way, the count goes on past 3600 and a later tick can still start the run.
    if (_activeElapsedSeconds >= kIntervalSeconds && !_running) {
        qInfo().noquote() << "SyncScheduler: 1-hour active interval reached. Triggering autosync...";
        startRun();
    }
}

void SyncScheduler::startRun() {
    // Started without waiting: the task runs to completion on its own.
    [[maybe_unused]] auto run = triggerSync();
}

void SyncScheduler::_scheduleMidnightSync() {
    _midnightTimer.reset();
    const QDateTime now = Platform::clock().now();
    const int offset =
        static_cast<int>(Platform::random().nextInt(2 * kMidnightJitterSeconds + 1)) - kMidnightJitterSeconds;
    // The shift can put the target in the past: at 23:55 an offset of -600 gives 23:50, a delay of
    // -300000 ms. The timer below then waits ten seconds instead.
    const QDateTime target = QDateTime(now.date().addDays(1), QTime(0, 0)).addSecs(offset);
    const qint64 delayMs = now.msecsTo(target);
    qInfo().noquote() << "SyncScheduler: Scheduled midnight sync at " + target.toString(Qt::ISODate) +
                             " (in " + QString::number(delayMs / 60000) + " minutes)";
    _midnightTimer = Platform::timers().start(delayMs > 0 ? delayMs : 10000, false, [this] {
        if (_foreground && !_running) {
            qInfo().noquote() << "SyncScheduler: Executing randomized midnight sync...";
            startRun();
        }
        // The timer fires once, so the next one is set even when this run was skipped; a night in
        // the background does not end the series.
        _scheduleMidnightSync();
    });
}

QCoro::Task<std::optional<SyncResult>> SyncScheduler::triggerSync() {
    if (!_cycle.isAuthenticated()) {
        qInfo().noquote() << "SyncScheduler: Not authenticated. Skipping sync trigger.";
        co_return std::nullopt;
    }
    if (_running) {
        qInfo().noquote() << "SyncScheduler: Sync already in progress. Skipping trigger.";
        co_return std::nullopt;
    }
    // Set before the first co_await, so a trigger arriving while the push waits for its answer is
    // turned away. Every way out below must clear it, or no later run would start.
    _running = true;
    qInfo().noquote() << "SyncScheduler: Starting synchronization cycle (Push then Pull)...";
    try {
        const SyncResult pushed = co_await _cycle.push();
        // A run of the business signed in before is no failure of this one's: nothing is counted.
        if (pushed.message == SyncService::businessChangedText) {
            _running = false;
            co_return pushed;
        }
        if (!pushed.success) {
            // A failure also starts a new hour, as the retry timer covers the time until then. The
            // reset comes before _handleFailure(), which stores the counter.
            _activeElapsedSeconds = 0;
            _handleFailure(pushed.message);
            _running = false;
            co_return pushed;
        }
        const SyncResult pulled = co_await _cycle.pull();
        if (pulled.message == SyncService::businessChangedText) {
            _running = false;
            co_return pulled;
        }
        if (pulled.success) {
            _activeElapsedSeconds = 0;
            _consecutiveFailures = 0;
            // A retry still waiting from an earlier failure has nothing left to do.
            _retryTimer.reset();
            _persistState();
            qInfo().noquote() << "SyncScheduler: Synchronization completed successfully. Active timer reset.";
        } else {
            _activeElapsedSeconds = 0;
            _handleFailure(pulled.message);
        }
        _running = false;
        co_return pulled;
    } catch (const std::exception& e) {
        // Without this catch a throwing cycle function would leave _running set and block all
        // later runs.
        const QString error = QString::fromUtf8(e.what());
        qWarning().noquote() << "SyncScheduler: Exception during sync: " + error;
        _activeElapsedSeconds = 0;
        _handleFailure(error);
        _running = false;
        co_return SyncResult::failure(QStringLiteral("Sync failed: ") + error);
    }
}

void SyncScheduler::_handleFailure(const QString& message) {
    const QString lower = message.toLower();
    // The failure is known only by its text, so these words must match what SyncService writes,
    // such as "Session expired. Please log in again." and "You must be logged in to push data to
    // cloud."
    const bool signInProblem = lower.contains(QStringLiteral("session expired")) ||
                               lower.contains(QStringLiteral("unauthenticated")) ||
                               lower.contains(QStringLiteral("logged in"));
    if (!_cycle.isAuthenticated() || signInProblem) {
        qInfo().noquote() << "SyncScheduler: Authentication expired/absent. Skipping network retry timer.";
        _retryTimer.reset();
        // Waiting cannot mend a missing sign-in, so it uses up no attempt and the next network
        // failure counts as the first.
        _consecutiveFailures = 0;
        _persistState();
        return;
    }
    ++_consecutiveFailures;
    _persistState();
    qInfo().noquote() << QStringLiteral("SyncScheduler: Sync failed (Attempt %1/%2): %3")
                             .arg(_consecutiveFailures)
                             .arg(kMaxFailures)
                             .arg(message);
    // Failures one and two each schedule a retry; the third does not. The count stays, so a failed
    // hourly run makes it four and again schedules none, until a success or a sign-in problem sets
    // it back to 0.
    if (_consecutiveFailures >= kMaxFailures) {
        qInfo().noquote() << "SyncScheduler: Max 3 retry attempts reached. Pausing retries until next 1-hour "
                             "active interval.";
        _retryTimer.reset();
        return;
    }
    qInfo().noquote() << "SyncScheduler: Scheduling retry in 300 seconds (5 minutes)...";
    _retryTimer = Platform::timers().start(kRetryDelaySeconds * 1000, false, [this] {
        // The timer has fired; drop it first so a failing run can schedule the next one.
        auto fired = std::move(_retryTimer);
        // A retry that comes due in the background is dropped, not postponed; the hourly or
        // midnight timer brings the next run.
        if (_foreground && !_running) {
            qInfo().noquote() << "SyncScheduler: Executing scheduled network retry...";
            startRun();
        }
    });
}

void SyncScheduler::_persistState() {
    PreferencesStore& prefs = Platform::preferences();
    prefs.setInt(activeElapsedKey, _activeElapsedSeconds);
    prefs.setInt(failuresKey, _consecutiveFailures);
    // A failed write is only logged: the counters in memory stay in force, and the next save tries
    // again.
    const QString error = prefs.lastWriteError();
    if (!error.isEmpty())
        qWarning().noquote() << "SyncScheduler: failed to persist state: " + error;
}
