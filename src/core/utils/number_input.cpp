#include "core/utils/number_input.h"

#include <cmath>

namespace {
// Digits and at most one "."; `digits` counts the digits.
bool isDecimalBody(QStringView body, int& digits) {
    digits = 0;
    bool point = false;
    for (const QChar c : body) {
        if (c == QLatin1Char('.')) {
            if (point)
                return false;
            point = true;
        } else if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            ++digits;
        } else {
            return false;
        }
    }
    return true;
}

QStringView bodyOf(QStringView trimmed) {
    return trimmed.startsWith(QLatin1Char('-')) ? trimmed.mid(1) : trimmed;
}
} // namespace

std::optional<double> NumberInput::parse(const QString& text) {
    const QString trimmed = text.trimmed();
    int digits = 0;
    // The body check lets "", "-" and "." through, so the digit count is what refuses them here.
    if (!isDecimalBody(bodyOf(trimmed), digits) || digits == 0)
        return std::nullopt;
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    // A very long run of digits passes the check yet overflows a double.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value == 0 ? 0.0 : value; // no "-0"
}

bool NumberInput::isPrefix(const QString& text) {
    const QString trimmed = text.trimmed();
    int digits = 0;
    if (!isDecimalBody(bodyOf(trimmed), digits))
        return false;
    return digits == 0 || parse(trimmed).has_value();
}

int NumberInput::decimalsOf(const QString& text) {
    const QString trimmed = text.trimmed();
    const qsizetype point = trimmed.indexOf(QLatin1Char('.'));
    // "12.50" has size 5 and its point at 2, which gives 2; "5." gives 0.
    return point < 0 ? 0 : static_cast<int>(trimmed.size() - point - 1);
}
