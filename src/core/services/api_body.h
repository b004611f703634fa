#pragma once

#include "core/utils/ordered_json_writer.h"

#include <QByteArray>
#include <QJsonObject>

// The JSON text of a request body. Built from ordered pairs where the cloud's contract fixes the member
// order, or from an object where it does not.
class ApiBody {
public:
    ApiBody(const OrderedJsonWriter::Pairs& members);
    ApiBody(const QJsonObject& object);
    // A body already written as JSON text, sent as it stands.
    static ApiBody fromJsonText(const QByteArray& json);

    const QByteArray& json() const { return _json; }

private:
    ApiBody() = default;
    QByteArray _json;
};
