/*
 * Tries numbered codes in turn until the caller's test finds one free.
 */
#include "core/utils/unique_code.h"

QString UniqueCode::first(const QString& prefix, qint64 start, int digits,
                          const std::function<bool(const QString&)>& isTaken, qint64 modulus) {
    for (qint64 step = 0;; ++step) {
        qint64 number = start + step;
        // With start 998 and modulus 1000: 998, 999, 0 up to 997, then 1000, 1001.
        if (modulus > 0)
            number = step < modulus ? number % modulus : step;
        const QString code = prefix + QString::number(number).rightJustified(digits, QLatin1Char('0'));
        if (!isTaken(code))
            return code;
    }
}
