/*
 * The real clock, which can jump when the system time is changed.
 */
#pragma once

#include "core/platform/clock.h"

class SystemClock : public Clock {
public:
    qint64 nowMs() const override;
};
