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
};
