#include "core/utils/ordered_json_writer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

QString OrderedJsonWriter::value(const QJsonValue& value) {
    // Wrapping the value in an array lets Qt do the escaping and number formatting; strip the brackets.
    const QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(text.mid(1, text.size() - 2));
}

QString OrderedJsonWriter::object(const Pairs& pairs) {
    QString out = QStringLiteral("{");
    bool first = true;
    for (const auto& [key, val] : pairs) {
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
