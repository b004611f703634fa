#include "core/utils/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {
QString nonFinite(double value) {
    if (std::isnan(value))
        return QStringLiteral("NaN");
    return value < 0 ? QStringLiteral("-Infinity") : QStringLiteral("Infinity");
}

bool isAllZero(const QString& digits) {
    return std::all_of(digits.cbegin(), digits.cend(),
                       [](QChar c) { return c == QLatin1Char('0') || c == QLatin1Char('.'); });
}

QString withSign(double value, const QString& magnitudeText) {
    if (std::signbit(value) && !isAllZero(magnitudeText))
        return QLatin1Char('-') + magnitudeText;
    return magnitudeText;
}
} // namespace

QString NumberFormat::money(double value) {
    return fixed(value, 2);
}

QString NumberFormat::currency(const QString& symbol, double value) {
    return symbol + QLatin1Char(' ') + money(value);
}

QString NumberFormat::fixed(double value, int decimals) {
    if (!std::isfinite(value))
        return nonFinite(value);
    decimals = std::clamp(decimals, 0, 20);
    const double magnitude = std::fabs(value);
    char buffer[400];
    // An exact half at `decimals` places is a value whose magnitude times 2^(decimals + 1) is an odd
    // integer (the factor 5^decimals of the decimal scale is odd and cannot make a fraction whole).
    // Its text with one more place is exact and ends in 5; dropping that digit and adding one unit in
    // the last place rounds it away from zero. Every other value is rounded correctly by to_chars.
    const double scaled = std::ldexp(magnitude, decimals + 1);
    if (scaled == std::floor(scaled) && std::fmod(scaled, 2.0) == 1.0) {
        const auto result =
            std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::fixed, decimals + 1);
        QString text = QString::fromLatin1(buffer, static_cast<qsizetype>(result.ptr - buffer));
        text.chop(decimals == 0 ? 2 : 1);
        qsizetype i = text.size() - 1;
        for (; i >= 0; --i) {
            if (text[i] == QLatin1Char('.'))
                continue;
            if (text[i] != QLatin1Char('9')) {
                text[i] = QChar(text[i].unicode() + 1);
                break;
            }
            text[i] = QLatin1Char('0');
        }
        if (i < 0)
            text.prepend(QLatin1Char('1'));
        return withSign(value, text);
    }
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::fixed, decimals);
    return withSign(value, QString::fromLatin1(buffer, static_cast<qsizetype>(result.ptr - buffer)));
}

QString NumberFormat::decimal(double value) {
    if (!std::isfinite(value))
        return nonFinite(value);
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed);
    QString text = QString::fromLatin1(buffer, static_cast<qsizetype>(result.ptr - buffer));
    if (!text.contains(QLatin1Char('.')))
        text += QStringLiteral(".0");
    return withSign(value, text);
}
