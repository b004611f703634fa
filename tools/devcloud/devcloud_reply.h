#pragma once

#include <QHttpServerResponse>
#include <QJsonObject>
#include <QString>

#include <QList>
#include <QPair>

// The cloud's answer envelope: {"status":"success"|"error", "message", "data" | "errors"}.
class DevcloudReply {
public:
    using FieldErrors = QList<QPair<QString, QString>>;

    static QHttpServerResponse
    success(const QJsonObject& data, const QString& message = QString(),
            QHttpServerResponse::StatusCode status = QHttpServerResponse::StatusCode::Ok);
    static QHttpServerResponse failure(QHttpServerResponse::StatusCode status, const QString& message);
    // 422 with one text per field, written in the order given (clients show them in that order).
    static QHttpServerResponse validationFailed(const FieldErrors& errors);
    static QHttpServerResponse unauthenticated();
};
