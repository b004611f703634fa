/*
 * Turns a user into the JSON that clients receive: an empty phone becomes null, and the business
 * appears both as flat fields and as a nested object.
 */
#include "account_user.h"

QJsonObject AccountUser::toJson() const {
    return QJsonObject{
        {QStringLiteral("id"), id},
        {QStringLiteral("name"), name},
        {QStringLiteral("email"), email},
        {QStringLiteral("phone"), phone.isEmpty() ? QJsonValue() : QJsonValue(phone)},
        {QStringLiteral("role"), role},
        {QStringLiteral("business_id"), businessId},
        {QStringLiteral("business_name"), businessName},
        {QStringLiteral("business"),
         QJsonObject{{QStringLiteral("id"), businessId}, {QStringLiteral("name"), businessName}}},
    };
}
