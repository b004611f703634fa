#pragma once

#include "core/platform/platform.h"
#include "core/platform/timer_service.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <coroutine>
#include <memory>
#include <utility>

// `co_await PlatformDelay{ms}` waits on the timer seam, so tests step through waits with the fake
// timers instead of sleeping. It gives true once the time has passed, and false at once when the
// program closes first (its event loop ends, or the application object goes without one): a
// sequence still waiting then ends instead of staying suspended for good.
// The coroutine goes on from the event loop, not from inside the timer's own callback, so it may
// freely drop the timer.
struct PlatformDelay {
    explicit PlatformDelay(qint64 delayMs) : ms(delayMs) {}
    // Moved into the coroutine before it waits, never after: the timer and the quit handler point at it.
    PlatformDelay(PlatformDelay&&) = default;
    PlatformDelay& operator=(PlatformDelay&&) = delete;
    ~PlatformDelay() {
        QObject::disconnect(quitting);
        QObject::disconnect(appGone);
    }

    qint64 ms;
    std::unique_ptr<PlatformTimer> timer;
    QMetaObject::Connection quitting;
    QMetaObject::Connection appGone;
    bool elapsed = false;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) {
        // Whichever comes first resumes; the other finds the wait over.
        auto waiting = std::make_shared<bool>(true);
        QCoreApplication* app = QCoreApplication::instance();
        timer = Platform::timers().start(ms, false, [this, handle, waiting, app] {
            QMetaObject::invokeMethod(
                app,
                [this, handle, waiting] {
                    if (!std::exchange(*waiting, false))
                        return;
                    elapsed = true;
                    handle.resume();
                },
                Qt::QueuedConnection);
        });
        const auto closing = [handle, waiting] {
            if (std::exchange(*waiting, false))
                handle.resume();
        };
        quitting = QObject::connect(app, &QCoreApplication::aboutToQuit, app, closing);
        appGone = QObject::connect(app, &QObject::destroyed, closing);
    }
    bool await_resume() const noexcept { return elapsed; }
};
