#include "core/utils/ordered_json_writer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <stdexcept>

namespace {
[[noreturn]] void refuseNumber(const QString& name) {
    throw std::invalid_argument(
        QStringLiteral("\"%1\" is not a finite number and cannot be written.").arg(name).toStdString());
}

// Qt writes an infinite or NaN number as null: the cloud would store that null, and every device would
// then fail to merge it into a column that must hold a number. Such a value is refused instead.
void requireFinite(const QJsonValue& value, const QString& name) {
    if (value.isDouble() && !std::isfinite(value.toDouble()))
        refuseNumber(name);
    if (value.isArray()) {
        for (const QJsonValue& element : value.toArray())
            requireFinite(element, name);
    } else if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            requireFinite(it.value(), it.key());
    }
}

char hexDigit(int value) {
    return static_cast<char>(value < 10 ? '0' + value : 'a' + value - 10);
}

void appendEscape(QString& out, char16_t unit) {
    out += QLatin1String("\\u");
    out += QLatin1Char(hexDigit((unit >> 12) & 0xf));
    out += QLatin1Char(hexDigit((unit >> 8) & 0xf));
    out += QLatin1Char(hexDigit((unit >> 4) & 0xf));
    out += QLatin1Char(hexDigit(unit & 0xf));
}
} // namespace

void OrderedJsonWriter::appendString(QString& out, QStringView text) {
    out += QLatin1Char('"');
    const qsizetype count = text.size();
    for (qsizetype i = 0; i < count; ++i) {
        const char16_t unit = text[i].unicode();
        if (unit >= 0x20 && unit != u'"' && unit != u'\\' && !QChar::isSurrogate(unit)) {
            out += QChar(unit);
            continue;
        }
        switch (unit) {
        case u'"':
            out += QLatin1String("\\\"");
            break;
        case u'\\':
            out += QLatin1String("\\\\");
            break;
        case u'\b':
            out += QLatin1String("\\b");
            break;
        case u'\f':
            out += QLatin1String("\\f");
            break;
        case u'\n':
            out += QLatin1String("\\n");
            break;
        case u'\r':
            out += QLatin1String("\\r");
            break;
        case u'\t':
            out += QLatin1String("\\t");
            break;
        default:
            // A surrogate pair is one character and is written as it is; a lone half cannot be
            // written as UTF-8 and is escaped.
            if (QChar::isHighSurrogate(unit) && i + 1 < count &&
                QChar::isLowSurrogate(text[i + 1].unicode())) {
                out += QChar(unit);
                out += text[++i];
            } else {
                appendEscape(out, unit);
            }
        }
    }
    out += QLatin1Char('"');
}

void OrderedJsonWriter::appendNumber(QString& out, double number, const QString& name) {
    if (!std::isfinite(number))
        refuseNumber(name);
    out += QLatin1String(QByteArray::number(number, 'g', QLocale::FloatingPointShortest));
}

void OrderedJsonWriter::appendInteger(QString& out, qint64 number) {
    out += QString::number(number);
}

QString OrderedJsonWriter::value(const QJsonValue& value) {
    requireFinite(value, QStringLiteral("value"));
    if (value.isString()) {
        QString out;
        appendString(out, value.toString());
        return out;
    }
    // Wrapping the value in an array lets Qt do the number formatting; strip the brackets.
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
        appendString(out, key);
        out += QLatin1Char(':');
        out += value(val);
    }
    out += QLatin1Char('}');
    return out;
}
