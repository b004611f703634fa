/*
 * Reads the wall clock as milliseconds since the Unix epoch, in UTC.
 */
#include "core/platform/system_clock.h"

qint64 SystemClock::nowMs() const {
    return QDateTime::currentMSecsSinceEpoch();
}
