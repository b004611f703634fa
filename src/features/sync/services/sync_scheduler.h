#pragma once

#include "core/platform/app_lifecycle.h"
#include "features/sync/services/sync_result.h"

#include <QCoroTask>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

class PlatformTimer;

// Runs push-then-pull on its own: after every hour of foreground use, around local midnight (shifted
// by up to ten minutes either way), and five minutes after a failed run until three runs in a row
// have failed. Counts only foreground time and keeps its counters in the preferences store.
class SyncScheduler : public QObject {
    Q_OBJECT
public:
    static constexpr int kIntervalSeconds = 3600;
    static constexpr int kRetryDelaySeconds = 300;
    static constexpr int kMaxFailures = 3;
    static constexpr int kMidnightJitterSeconds = 600;
    static constexpr int kPersistIntervalSeconds = 15;
    static inline const QString activeElapsedKey = QStringLiteral("sync_active_elapsed_seconds");
    static inline const QString failuresKey = QStringLiteral("sync_consecutive_failures");

    // What one run does; the real one asks AuthService and SyncService.
    struct Cycle {
        std::function<bool()> isAuthenticated;
        std::function<QCoro::Task<SyncResult>()> push;
        std::function<QCoro::Task<SyncResult>()> pull;
    };

    static SyncScheduler& instance();

    QCoro::Task<> initialize();
    void dispose();
    void didChangeAppLifecycleState(AppLifecycle::State state);
    // One run; nothing when it was skipped (nobody signed in, or a run is under way).
    QCoro::Task<std::optional<SyncResult>> triggerSync();

    qint64 activeElapsedSeconds() const { return _activeElapsedSeconds; }
    int consecutiveFailures() const { return _consecutiveFailures; }
    bool isRunning() const { return _running; }
    bool isRetryPending() const { return _retryTimer != nullptr; }
    // Between initialize() and dispose().
    bool isStarted() const { return _persistTimer != nullptr; }

    void setCycle(Cycle cycle);

private:
    SyncScheduler();
    ~SyncScheduler() override;

    void _startActiveTimer();
    void _stopActiveTimer();
    void _scheduleMidnightSync();
    void _handleFailure(const QString& message);
    void _persistState();
    void onActiveTick();
    void startRun();

    Cycle _cycle;
    qint64 _activeElapsedSeconds = 0;
    int _consecutiveFailures = 0;
    bool _running = false;
    bool _foreground = true;
    std::unique_ptr<PlatformTimer> _activeTimer;
    std::unique_ptr<PlatformTimer> _retryTimer;
    std::unique_ptr<PlatformTimer> _midnightTimer;
    std::unique_ptr<PlatformTimer> _persistTimer;
    QMetaObject::Connection _lifecycleConnection;
};
