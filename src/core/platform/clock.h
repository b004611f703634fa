#pragma once

#include <QDate>
#include <QDateTime>

// Time seam: tests replace it with a clock they can set and advance.
class Clock {
public:
    virtual ~Clock() = default;
    virtual qint64 nowMs() const = 0;
    // Local date-time of nowMs().
    virtual QDateTime now() const { return QDateTime::fromMSecsSinceEpoch(nowMs()); }
    virtual QDate today() const { return now().date(); }
    qint64 nowSeconds() const { return nowMs() / 1000; }
};
