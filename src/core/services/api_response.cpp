/*
 * Looks up headers and turns the raw body into text and then into JSON. jsonObject() builds on
 * text(), so a body that cannot be decoded never reaches the JSON parser, and text() takes its
 * charset from the Content-Type that header() finds.
 */
#include "core/services/api_response.h"

#include <QJsonDocument>
#include <QStringDecoder>

ApiResponse::ApiResponse(int statusCode, Headers headers, QByteArray body)
    : _statusCode(statusCode), _headers(std::move(headers)), _body(std::move(body)) {}

QByteArray ApiResponse::header(const QByteArray& name) const {
    for (const auto& [key, value] : _headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

std::optional<QString> ApiResponse::text() const {
    const QList<QByteArray> parts = header("Content-Type").split(';');
    const QByteArray mimeType = parts.value(0).trimmed().toLower();
    QByteArray charset;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray parameter = parts.at(i).trimmed();
        // A parameter of charset="utf-8" leaves utf-8 here: eight characters are cut off, then the
        // quotes.
        if (parameter.toLower().startsWith("charset=")) {
            charset = parameter.mid(8).trimmed();
            if (charset.size() >= 2 && charset.startsWith('"') && charset.endsWith('"'))
                charset = charset.mid(1, charset.size() - 2);
        }
    }
    if (charset.isEmpty()) {
        if (mimeType != "application/json")
            return QString::fromLatin1(_body);
        charset = "UTF-8";
    }
    QStringDecoder decoder(charset.constData());
    if (!decoder.isValid())
        return std::nullopt;
    const QString decoded = decoder.decode(_body);
    // Has a meaning only now: the decoding runs when its result is assigned to the QString above.
    if (decoder.hasError())
        return std::nullopt;
    return decoded;
}

std::optional<QJsonObject> ApiResponse::jsonObject() const {
    const std::optional<QString> decoded = text();
    if (!decoded)
        return std::nullopt;
    QJsonParseError error{};
    // fromJson() reads UTF-8 only, so text from another charset is encoded anew.
    const QJsonDocument doc = QJsonDocument::fromJson(decoded->toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    return doc.object();
}
