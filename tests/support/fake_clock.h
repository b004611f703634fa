#pragma once

#include "core/platform/clock.h"

// A clock that stands still until a test moves it.
class FakeClock : public Clock {
public:
    explicit FakeClock(qint64 nowMs = 1767225600000) : _nowMs(nowMs) {}
    qint64 nowMs() const override { return _nowMs; }
    void setNowMs(qint64 ms) { _nowMs = ms; }
    void setNow(const QDateTime& local) { _nowMs = local.toMSecsSinceEpoch(); }
    void advanceMs(qint64 ms) { _nowMs += ms; }
    void advanceSeconds(qint64 s) { _nowMs += s * 1000; }

private:
    qint64 _nowMs;
};
