#pragma once

#include <QString>

#include <functional>

// Suggested codes (SKUs, godown codes, batch numbers) that are free when they are offered: the prefix
// and a zero-padded number, counting on from a start until `isTaken` says no.
class UniqueCode {
public:
    // prefix + the number padded to `digits`, for start, start + 1, ... When `modulus` is above 0 the
    // numbers wrap below it (the last `digits` digits of a clock value); once every number below it
    // is taken the count goes on past it, so an answer is always found.
    static QString first(const QString& prefix, qint64 start, int digits,
                         const std::function<bool(const QString&)>& isTaken, qint64 modulus = 0);
};
