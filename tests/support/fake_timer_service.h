#pragma once

#include "core/platform/timer_service.h"

#include <QList>

#include <memory>

class FakeClock;

// Timers that fire only when the test advances time: advance() moves the fake clock step by step to
// each due timer and runs it, so code sees the same clock values it would in real time.
class FakeTimerService : public TimerService {
public:
    explicit FakeTimerService(FakeClock& clock) : _clock(clock) {}

    std::unique_ptr<PlatformTimer> start(qint64 intervalMs, bool repeating,
                                         std::function<void()> callback) override;

    void advanceMs(qint64 ms);
    void advanceSeconds(qint64 seconds) { advanceMs(seconds * 1000); }
    int activeTimerCount() const;
    // Due time (clock ms) of the earliest active timer, or -1.
    qint64 nextDueMs() const;
    // Due time of the earliest active one-shot timer, or -1.
    qint64 nextDueMsExcludingRepeating() const;

private:
    struct Entry {
        qint64 dueMs;
        qint64 intervalMs;
        bool repeating;
        std::function<void()> callback;
        bool cancelled = false;
    };
    friend class FakePlatformTimer;

    FakeClock& _clock;
    QList<std::shared_ptr<Entry>> _entries;
};
