/*
 * Accepts an optional phone text by its characters and digit count, and otherwise returns the
 * sentence to show.
 */
#include "core/utils/phone_number.h"

#include <QRegularExpression>

std::optional<QString> PhoneNumber::refusal(const QString& text) {
    static const QRegularExpression written(QStringLiteral(R"(^\+?[0-9 ()\-]+$)"));
    const QString phone = text.trimmed();
    if (phone.isEmpty())
        return std::nullopt;
    qsizetype digits = 0;
    for (const QChar c : phone)
        digits += c.isDigit() ? 1 : 0;
    // The pattern sets no length, so digits are counted apart: "+91 98765 43210" has 12.
    if (written.match(phone).hasMatch() && digits >= 10 && digits <= 15)
        return std::nullopt;
    return refusalText;
}
