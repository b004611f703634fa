/*
 * Keeps timers as entries shared between the service and the handle given to the caller.
 * Destroying the handle only marks the entry cancelled, and advanceMs drops it later, so a handle
 * may go away even inside a callback.
 */
#include "support/fake_timer_service.h"

#include "support/fake_clock.h"

class FakePlatformTimer : public PlatformTimer {
public:
    explicit FakePlatformTimer(std::shared_ptr<FakeTimerService::Entry> entry) : _entry(std::move(entry)) {}
    ~FakePlatformTimer() override { _entry->cancelled = true; }

private:
    std::shared_ptr<FakeTimerService::Entry> _entry;
};

std::unique_ptr<PlatformTimer> FakeTimerService::start(qint64 intervalMs, bool repeating,
                                                       std::function<void()> callback) {
    // A negative interval is due at once. The repeat step is at least 1 ms, since a step of 0
    // would stay due at the same instant and advanceMs would not end.
    auto entry = std::make_shared<Entry>(Entry{_clock.nowMs() + qMax<qint64>(0, intervalMs),
                                               qMax<qint64>(1, intervalMs), repeating, std::move(callback)});
    _entries.append(entry);
    return std::make_unique<FakePlatformTimer>(entry);
}

void FakeTimerService::advanceMs(qint64 ms) {
    // Fixed before callbacks run, so timers they start also fire if due by then. From 1000, a 400
    // ms repeating timer advanced by 1000 fires at 1400 and 1800, and the clock ends at 2000.
    const qint64 end = _clock.nowMs() + ms;
    for (;;) {
        _entries.removeIf([](const std::shared_ptr<Entry>& e) { return e->cancelled; });
        std::shared_ptr<Entry> next;
        // The strict comparison makes timers due at the same moment fire in the order they were
        // started.
        for (const auto& e : _entries)
            if (e->dueMs <= end && (!next || e->dueMs < next->dueMs))
                next = e;
        if (!next)
            break;
        _clock.setNowMs(next->dueMs);
        if (next->repeating)
            next->dueMs += next->intervalMs;
        else
            next->cancelled = true;
        auto callback = next->callback; // the callback may cancel or restart its own timer
        callback();
    }
    _clock.setNowMs(end);
}

int FakeTimerService::activeTimerCount() const {
    int count = 0;
    for (const auto& e : _entries)
        if (!e->cancelled)
            ++count;
    return count;
}

qint64 FakeTimerService::nextDueMs() const {
    qint64 due = -1;
    for (const auto& e : _entries)
        if (!e->cancelled && (due < 0 || e->dueMs < due))
            due = e->dueMs;
    return due;
}

qint64 FakeTimerService::nextDueMsExcludingRepeating() const {
    qint64 due = -1;
    for (const auto& e : _entries)
        if (!e->cancelled && !e->repeating && (due < 0 || e->dueMs < due))
            due = e->dueMs;
    return due;
}
