#pragma once

#include <QtGlobal>

#include <functional>
#include <memory>

// A running timer; destroying it cancels it.
class PlatformTimer {
public:
    virtual ~PlatformTimer() = default;
};

// Timer seam: one-shot and periodic timers on the UI thread. Tests use a fake that fires timers as
// they advance the fake clock.
class TimerService {
public:
    virtual ~TimerService() = default;
    virtual std::unique_ptr<PlatformTimer> start(qint64 intervalMs, bool repeating,
                                                 std::function<void()> callback) = 0;
    // A one-shot timer that never fires before its interval has passed, for limits the user is told
    // of ("after 15 seconds"). start() may fire up to 5 % early to save wake-ups; a fake fires exactly
    // and needs nothing more.
    virtual std::unique_ptr<PlatformTimer> startPrecise(qint64 intervalMs, std::function<void()> callback) {
        return start(intervalMs, false, std::move(callback));
    }
};
