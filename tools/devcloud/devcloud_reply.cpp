/*
 * Builds the JSON answers that the endpoints share, with members in a fixed order. Each builder
 * puts its text together through OrderedJsonWriter and hands it to one helper, which sets the
 * content type and the HTTP status.
 */
#include "devcloud_reply.h"

#include "core/utils/ordered_json_writer.h"

#include <QJsonArray>

namespace {
QHttpServerResponse json(const QString& text, QHttpServerResponse::StatusCode status) {
    return QHttpServerResponse(QByteArrayLiteral("application/json"), text.toUtf8(), status);
}
} // namespace

QHttpServerResponse DevcloudReply::success(const QJsonObject& data, const QString& message,
                                           QHttpServerResponse::StatusCode status) {
    OrderedJsonWriter::Pairs pairs{{QStringLiteral("status"), QStringLiteral("success")}};
    // An empty message leaves the member out altogether, while "data" is written even for an empty
    // object.
    if (!message.isEmpty())
        pairs.append({QStringLiteral("message"), message});
    pairs.append({QStringLiteral("data"), data});
    return json(OrderedJsonWriter::object(pairs), status);
}

QHttpServerResponse DevcloudReply::failure(QHttpServerResponse::StatusCode status, const QString& message) {
    return json(OrderedJsonWriter::object({{QStringLiteral("status"), QStringLiteral("error")},
                                           {QStringLiteral("message"), message}}),
                status);
}

QHttpServerResponse DevcloudReply::validationFailed(const FieldErrors& errors) {
    OrderedJsonWriter::Pairs fields;
    // Each text is wrapped in an array of its own: the pair email and "Taken." becomes
    // "email":["Taken."].
    for (const auto& [field, text] : errors)
        fields.append({field, QJsonArray{text}});
    // Written by hand so the member order of "errors" survives (Qt's objects sort their keys).
    const QString text =
        QStringLiteral(R"({"status":"error","message":"The given data was invalid.","errors":)") +
        OrderedJsonWriter::object(fields) + QLatin1Char('}');
    return json(text, QHttpServerResponse::StatusCode::UnprocessableEntity);
}

// One fixed 401, so that each caller turns away a request without a valid user in the same words.
QHttpServerResponse DevcloudReply::unauthenticated() {
    return failure(QHttpServerResponse::StatusCode::Unauthorized, QStringLiteral("Unauthenticated."));
}
