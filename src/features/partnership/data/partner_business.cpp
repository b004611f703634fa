/*
 * Turns a partner business from JSON into a PartnerBusiness and back. Text members are read
 * strictly, so a wrong type throws, while an unreadable id only becomes 0. Absent optional text
 * stays distinct from empty text in both directions.
 */
#include "features/partnership/data/partner_business.h"

#include "core/utils/json_text.h"

#include <QJsonValue>

#include <cmath>
#include <stdexcept>

namespace {
// A missing key and an explicit null both give nullopt, while an empty string comes back as
// present text.
std::optional<QString> optionalText(const QJsonObject& json, const QString& key) {
    const QJsonValue value = json.value(key);
    if (value.isNull() || value.isUndefined())
        return std::nullopt;
    if (!value.isString())
        throw std::runtime_error(QStringLiteral("partner field %1 must be text").arg(key).toStdString());
    return value.toString();
}

// The cloud may send the id as a number or as text; anything that is not a whole decimal gives 0.
qint64 idOf(const QJsonValue& value) {
    if (value.isDouble()) {
        const double d = value.toDouble();
        // Fractions and NaN fail the floor test; infinity and anything from 2^53 up fail the
        // bound, past which a double cannot hold every whole number. So 12.0 gives 12 and 12.5
        // gives 0.
        if (std::floor(d) == d && std::abs(d) < 9.007199254740992e15)
            return static_cast<qint64>(d);
        return 0;
    }
    bool ok = false;
    const qint64 parsed = JsonText::of(value).value_or(QString()).toLongLong(&ok);
    return ok ? parsed : 0;
}

// Writes the key with a JSON null for absent text, which optionalText reads back as nullopt.
QJsonValue orNull(const std::optional<QString>& text) {
    return text ? QJsonValue(*text) : QJsonValue();
}
} // namespace

PartnerBusiness PartnerBusiness::fromJson(const QJsonObject& json) {
    PartnerBusiness business;
    business.id = idOf(json.value(QStringLiteral("id")));
    business.name = optionalText(json, QStringLiteral("name")).value_or(QStringLiteral("Unnamed Business"));
    business.phone = optionalText(json, QStringLiteral("phone"));
    business.email = optionalText(json, QStringLiteral("email"));
    business.registration_no = optionalText(json, QStringLiteral("registration_no"));
    business.address = optionalText(json, QStringLiteral("address"));
    return business;
}

QJsonObject PartnerBusiness::toJson() const {
    return QJsonObject{{QStringLiteral("id"), id},
                       {QStringLiteral("name"), name},
                       {QStringLiteral("phone"), orNull(phone)},
                       {QStringLiteral("email"), orNull(email)},
                       {QStringLiteral("registration_no"), orNull(registration_no)},
                       {QStringLiteral("address"), orNull(address)}};
}
