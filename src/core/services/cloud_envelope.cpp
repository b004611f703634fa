/*
 * Splits a cloud answer into status, payload and user texts, all read from the one JSON object
 * kept at construction. Without such a body the readers give an empty object or nothing, so
 * callers need no check of their own first.
 */
#include "core/services/cloud_envelope.h"

#include "core/utils/json_member_order.h"
#include "core/utils/json_text.h"

#include <QJsonArray>

CloudEnvelope::CloudEnvelope(const ApiResponse& response)
    : _statusCode(response.statusCode()), _body(response.jsonObject()) {
    if (_body)
        _text = response.text().value_or(QString());
}

// Either marker is enough: with the expected status, "success": true counts even beside another
// "status" text.
bool CloudEnvelope::isSuccess(int expectedStatus) const {
    if (_statusCode != expectedStatus || !_body)
        return false;
    const QJsonValue status = _body->value(QStringLiteral("status"));
    const QJsonValue success = _body->value(QStringLiteral("success"));
    return (status.isString() && status.toString() == QStringLiteral("success")) ||
           (success.isBool() && success.toBool());
}

QJsonObject CloudEnvelope::data() const {
    return _body ? _body->value(QStringLiteral("data")).toObject() : QJsonObject();
}

std::optional<QString> CloudEnvelope::message() const {
    return _body ? JsonText::of(_body->value(QStringLiteral("message"))) : std::nullopt;
}

std::optional<QString> CloudEnvelope::errorsText() const {
    if (!_body)
        return std::nullopt;
    const QJsonValue errorsValue = _body->value(QStringLiteral("errors"));
    if (!errorsValue.isObject())
        return std::nullopt;
    const QJsonObject errors = errorsValue.toObject();
    // QJsonObject sorts its keys, so the order comes from the raw text: with "name" written before
    // "email", the lines keep that order although Qt lists "email" first.
    QStringList fields = JsonMemberOrder::ofMember(_text, QStringLiteral("errors"));
    // Should the text be unreadable for its order, Qt's own order still shows every field.
    for (const QString& key : errors.keys())
        if (!fields.contains(key))
            fields.append(key);
    QStringList lines;
    for (const QString& field : fields) {
        const QJsonValue value = errors.value(field);
        // Of a list only the first entry is shown; an empty list, or a value that gives no text,
        // adds no line.
        const std::optional<QString> line =
            value.isArray()
                ? (value.toArray().isEmpty() ? std::nullopt : JsonText::of(value.toArray().first()))
                : JsonText::of(value);
        if (line)
            lines.append(*line);
    }
    if (lines.isEmpty())
        return std::nullopt;
    return lines.join(QLatin1Char('\n'));
}
