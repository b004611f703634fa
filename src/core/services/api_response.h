#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

// An HTTP answer of the cloud as received. Readers decode the body by the charset its content type
// declares: UTF-8 for "application/json" without one, Latin-1 for any other type without one.
class ApiResponse {
public:
    using Headers = QList<QPair<QByteArray, QByteArray>>;

    // Tasks hold their result by value, so an answer needs an empty state.
    ApiResponse() = default;
    ApiResponse(int statusCode, Headers headers, QByteArray body);

    int statusCode() const { return _statusCode; }
    const Headers& headers() const { return _headers; }
    const QByteArray& body() const { return _body; }
    // The first header of that name (compared without regard to case), or an empty array.
    QByteArray header(const QByteArray& name) const;

    // The body as text; none when the declared charset is unknown or the bytes are not valid in it.
    std::optional<QString> text() const;
    // The body parsed as JSON when its top level is an object; none for anything else.
    std::optional<QJsonObject> jsonObject() const;

private:
    int _statusCode = 0;
    Headers _headers;
    QByteArray _body;
};
