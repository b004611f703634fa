/*
 * Judges GSTIN text in layers: shape and state code, then the check character, then agreement with
 * a party's state. refusal() runs them in that order and returns the message of the first that
 * fails, or none. checkCharacter() takes its text as given, so callers trim and upper-case it
 * first.
 */
#include "core/services/gst_validation_service.h"

#include "core/enums/indian_state.h"

#include <QRegularExpression>

namespace {
int valueOf(QChar c) {
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        return c.unicode() - '0';
    if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
        return c.unicode() - 'A' + 10;
    // Lower-case letters land here too.
    return -1;
}

QChar characterOf(int value) {
    return value < 10 ? QLatin1Char(static_cast<char>('0' + value))
                      : QLatin1Char(static_cast<char>('A' + value - 10));
}
} // namespace

bool GstValidationService::hasGstinForm(const QString& text) {
    static const QRegularExpression pattern(
        QStringLiteral("^[0-9]{2}[A-Z]{5}[0-9]{4}[A-Z]{1}[1-9A-Z]{1}Z[0-9A-Z]{1}$"));
    const QString gstin = text.trimmed().toUpper();
    if (gstin.size() != 15 || !pattern.match(gstin).hasMatch())
        return false;
    return IndianState::fromCode(gstin.left(2)).has_value();
}

bool GstValidationService::isMeantAsGstin(const QString& text) {
    const QString trimmed = text.trimmed();
    // QChar::isDigit() would also accept digits of other scripts.
    const auto asciiDigit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    return trimmed.size() == 15 && asciiDigit(trimmed.at(0)) && asciiDigit(trimmed.at(1));
}

std::optional<QChar> GstValidationService::checkCharacter(const QString& text) {
    if (text.size() < 14)
        return std::nullopt;
    int sum = 0;
    for (int i = 0; i < 14; ++i) {
        const int value = valueOf(text.at(i));
        if (value < 0)
            return std::nullopt;
        // 'Z' at index 1 gives 35 * 2 = 70, which adds 70 / 36 + 70 % 36 = 1 + 34 = 35.
        const int product = value * (i % 2 == 0 ? 1 : 2);
        sum += product / 36 + product % 36;
    }
    // The outer modulo turns 36 into 0 when the sum is a multiple of 36; characterOf(36) would
    // give '['.
    return characterOf((36 - sum % 36) % 36);
}

bool GstValidationService::isValidGstin(const QString& text) {
    if (!hasGstinForm(text))
        return false;
    const QString gstin = text.trimmed().toUpper();
    // The form check guarantees 15 characters, so at(14) is in range; an empty optional equals no
    // character.
    return checkCharacter(gstin) == gstin.at(14);
}

QString GstValidationService::stateMismatchText(const QString& gstinStateCode) {
    const auto state = IndianState::fromCode(gstinStateCode);
    // A code that names no state is shown as it came.
    const QString named = state ? state->code() + QStringLiteral(" - ") + state->stateName() : gstinStateCode;
    return QStringLiteral("This GSTIN is registered in %1: choose that state.").arg(named);
}

std::optional<QString> GstValidationService::refusal(const QString& gstin,
                                                     const std::optional<QString>& stateCode) {
    const QString text = gstin.trimmed().toUpper();
    if (text.isEmpty())
        return std::nullopt;
    if (!hasGstinForm(text))
        return invalidFormText;
    if (!isValidGstin(text))
        return wrongCheckText;
    if (stateCode) {
        const auto state = IndianState::fromCode(*stateCode);
        // A party code that names no state is refused as well, with the text naming the GSTIN's
        // state.
        if (!state || state->code() != text.left(2))
            return stateMismatchText(text.left(2));
    }
    return std::nullopt;
}
