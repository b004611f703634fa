/*
 * Implements the timer seam on QTimer: both start methods return a timer that is already running,
 * and the caller cancels it by destroying it. The callback runs from the event loop of the thread
 * that started the timer, so that thread needs one.
 */
#include "core/platform/qt_timer_service.h"

#include <QTimer>

#include <limits>

namespace {
class QtPlatformTimer : public PlatformTimer {
public:
    QtPlatformTimer(qint64 intervalMs, bool repeating, Qt::TimerType type, std::function<void()> callback) {
        _timer.setSingleShot(!repeating);
        _timer.setTimerType(type);
        QObject::connect(&_timer, &QTimer::timeout, std::move(callback));
        // QTimer is started with an int, so -5 becomes 0 and anything above 2147483647 ms (about
        // 24.8 days) is cut to that.
        const qint64 clamped = qBound<qint64>(qint64(0), intervalMs, qint64(std::numeric_limits<int>::max()));
        _timer.start(static_cast<int>(clamped));
    }

private:
    // Held by value, so it stops together with the object the caller owns.
    QTimer _timer;
};
} // namespace

std::unique_ptr<PlatformTimer> QtTimerService::start(qint64 intervalMs, bool repeating,
                                                     std::function<void()> callback) {
    return std::make_unique<QtPlatformTimer>(intervalMs, repeating, Qt::CoarseTimer, std::move(callback));
}

std::unique_ptr<PlatformTimer> QtTimerService::startPrecise(qint64 intervalMs,
                                                            std::function<void()> callback) {
    return std::make_unique<QtPlatformTimer>(intervalMs, false, Qt::PreciseTimer, std::move(callback));
}
