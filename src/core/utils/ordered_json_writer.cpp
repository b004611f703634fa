#include "core/utils/ordered_json_writer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <stdexcept>

namespace {
// Qt writes an infinite or NaN number as null: the cloud would store that null, and every device would
// then fail to merge it into a column that must hold a number. Such a value is refused instead.
void requireFinite(const QJsonValue& value, const QString& name) {
    if (value.isDouble() && !std::isfinite(value.toDouble()))
        throw std::invalid_argument(
            QStringLiteral("\"%1\" is not a finite number and cannot be written.").arg(name).toStdString());
    if (value.isArray()) {
        for (const QJsonValue& element : value.toArray())
            requireFinite(element, name);
    } else if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            requireFinite(it.value(), it.key());
    }
}
} // namespace

QString OrderedJsonWriter::value(const QJsonValue& value) {
    requireFinite(value, QStringLiteral("value"));
    // Wrapping the value in an array lets Qt do the escaping and number formatting; strip the brackets.
    const QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(text.mid(1, text.size() - 2));
}

QString OrderedJsonWriter::object(const Pairs& pairs) {
    QString out = QStringLiteral("{");
    bool first = true;
    for (const auto& [key, val] : pairs) {
        requireFinite(val, key);
        if (!first)
            out += QLatin1Char(',');
        first = false;
        out += value(QJsonValue(key));
        out += QLatin1Char(':');
        out += value(val);
    }
    out += QLatin1Char('}');
    return out;
}
