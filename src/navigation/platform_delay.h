#pragma once

#include "core/platform/platform.h"
#include "core/platform/timer_service.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <coroutine>
#include <memory>

// `co_await PlatformDelay{ms}` waits on the timer seam, so tests step through waits with the fake
// timers instead of sleeping. The coroutine goes on from the event loop, not from inside the timer's
// own callback, so it may freely drop the timer.
struct PlatformDelay {
    explicit PlatformDelay(qint64 delayMs) : ms(delayMs) {}

    qint64 ms;
    std::unique_ptr<PlatformTimer> timer;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) {
        timer = Platform::timers().start(ms, false, [handle] {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [handle] { handle.resume(); }, Qt::QueuedConnection);
        });
    }
    void await_resume() noexcept {}
};
