#pragma once

#include <QJsonValue>
#include <QString>

#include <optional>

// A JSON value from the cloud as text, the way it would print: strings as they are, whole numbers without
// a fraction ("42", never "42.0"), booleans as "true"/"false", arrays and objects as compact JSON.
// Null and a missing value give none.
class JsonText {
public:
    static std::optional<QString> of(const QJsonValue& value);
};
