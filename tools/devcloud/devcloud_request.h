#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

class QHttpServerRequest;

// Reading what a client sent: the JSON object body and the bearer token.
class DevcloudRequest {
public:
    // None when the body is not a JSON object (an empty body reads as an empty object).
    static std::optional<QJsonObject> jsonBody(const QHttpServerRequest& request);
    static std::optional<QString> bearerToken(const QHttpServerRequest& request);
    // A member that should be text: its text, or an empty text when absent or of another kind.
    static QString text(const QJsonObject& body, const QString& member);
};
