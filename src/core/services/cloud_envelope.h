#pragma once

#include "core/services/api_response.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// Reads an answer of the cloud by its envelope: success is the expected status with a JSON object body
// whose "status" is "success" or whose "success" is true; "data" carries the payload, "message" a text
// for the user, "errors" the validation failures per field.
class CloudEnvelope {
public:
    explicit CloudEnvelope(const ApiResponse& response);

    int statusCode() const { return _statusCode; }
    bool hasBody() const { return _body.has_value(); }
    bool isSuccess(int expectedStatus) const;
    // The payload; an empty object when absent.
    QJsonObject data() const;
    std::optional<QString> message() const;
    // The first text of each field's list (or the field's own text), one line per field in the order
    // the cloud wrote them; none when there is nothing to show.
    std::optional<QString> errorsText() const;

private:
    int _statusCode;
    std::optional<QJsonObject> _body;
    QString _text;
};
