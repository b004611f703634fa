/*
 * Picks the text form by the value's JSON type; a null or missing value gives no text, which stays
 * distinct from an empty string.
 */
#include "core/utils/json_text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <cmath>

std::optional<QString> JsonText::of(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return std::nullopt;
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: {
        // The size limit in the test below also keeps the cast to qint64 in range.
        const double number = value.toDouble();
        // Ids arrive as JSON numbers; below 2^53 they are exact and print as integers.
        if (std::isfinite(number) && std::trunc(number) == number && std::fabs(number) < 9007199254740992.0)
            return QString::number(static_cast<qint64>(number));
        // The shortest digits that read back as the same double: 0.1 stays "0.1". Whole numbers
        // from 2^53 up also come here and may print with an exponent.
        return QString::number(number, 'g', QLocale::FloatingPointShortest);
    }
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    }
    return std::nullopt;
}
