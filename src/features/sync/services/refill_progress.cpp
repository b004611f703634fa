/*
 * Keeps two cursors, the refill's goal and the point reached, and signals the screens as they
 * move; a goal of zero means nothing runs.
 */
#include "features/sync/services/refill_progress.h"

#include <algorithm>

RefillProgress& RefillProgress::instance() {
    static RefillProgress progress;
    return progress;
}

int RefillProgress::percent() const {
    if (!isRunning())
        return 0;
    // A cursor of 900 out of 900 gives 100, shown as 99 until end() is called.
    return static_cast<int>(std::clamp<qint64>(_reached * 100 / _through, 0, 99));
}

QString RefillProgress::text() const {
    if (!isRunning())
        return QString();
    return QStringLiteral("Completing this till's copy of the shop from the cloud: %1% done. Some totals may "
                          "be short until it ends; the newest changes follow straight after.")
        .arg(percent());
}

void RefillProgress::begin(qint64 through, qint64 cursor) {
    // At least 1, because percent() divides by it and zero would read as not running.
    _through = std::max<qint64>(through, 1);
    _reached = cursor;
    emit changed();
}

void RefillProgress::reach(qint64 cursor) {
    if (!isRunning())
        return;
    const int before = percent();
    _reached = cursor;
    // Pages that leave the whole percent unchanged emit nothing.
    if (percent() != before)
        emit changed();
}

void RefillProgress::end() {
    if (!isRunning())
        return;
    _through = 0;
    _reached = 0;
    emit changed();
}
