/*
 * Timers driven by Qt's event loop, coarse from start() and precise from startPrecise(), each
 * owned by the caller.
 */
#pragma once

#include "core/platform/timer_service.h"

class QtTimerService : public TimerService {
public:
    std::unique_ptr<PlatformTimer> start(qint64 intervalMs, bool repeating,
                                         std::function<void()> callback) override;
    std::unique_ptr<PlatformTimer> startPrecise(qint64 intervalMs, std::function<void()> callback) override;
};
