/*
 * Reads the JSON body, the bearer token and text members out of a request, giving none or empty
 * text where the input does not fit.
 */
#include "devcloud_request.h"

#include <QHttpServerRequest>
#include <QJsonDocument>

std::optional<QJsonObject> DevcloudRequest::jsonBody(const QHttpServerRequest& request) {
    const QByteArray body = request.body();
    // A body of nothing but white space counts as empty too.
    if (body.trimmed().isEmpty())
        return QJsonObject();
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    return doc.object();
}

std::optional<QString> DevcloudRequest::bearerToken(const QHttpServerRequest& request) {
    for (const auto& [name, value] : request.headers()) {
        if (name.compare("Authorization", Qt::CaseInsensitive) != 0)
            continue;
        // Trimmed before the length test: "Bearer " without a token shrinks to 6 characters and
        // gives none. The first Authorization header decides, even if another follows.
        const QByteArray trimmed = value.trimmed();
        if (trimmed.size() > 7 && trimmed.left(7).compare("Bearer ", Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(trimmed.mid(7).trimmed());
        return std::nullopt;
    }
    return std::nullopt;
}

QString DevcloudRequest::text(const QJsonObject& body, const QString& member) {
    const QJsonValue value = body.value(member);
    return value.isString() ? value.toString() : QString();
}
