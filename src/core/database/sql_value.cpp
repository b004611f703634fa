/*
 * Implements a database cell as a tag plus one field per storage class; the tag alone decides
 * which field counts. Strict reads give a zero value when the tag differs, while lenient reads
 * convert or use the caller's fallback. The JSON pair does not restore every cell: a blob leaves
 * as Base64 and comes back as text, and a real such as 3.0 comes back as an integer.
 */
#include "core/database/sql_value.h"

#include <QJsonValue>

#include <utility>

SqlValue::SqlValue(const QString& v) : _type(Type::Text), _text(v) {
    const qsizetype size = _text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = _text.at(i);
        if (!c.isSurrogate())
            continue;
        // A high unit followed by a low one is a single character, so both are stepped over; the
        // bound check keeps a high unit at the very end from reading past the text.
        if (c.isHighSurrogate() && i + 1 < size && _text.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        // Only this write detaches the string from the caller's, so a text without lone surrogates
        // is never copied.
        _text[i] = QChar::ReplacementCharacter;
    }
}

// Sets the tag by hand, since the QString constructor would run the surrogate scan.
SqlValue SqlValue::decodedText(QString text) {
    SqlValue v;
    v._type = Type::Text;
    v._text = std::move(text);
    return v;
}

SqlValue SqlValue::blob(const QByteArray& bytes) {
    SqlValue v;
    v._type = Type::Blob;
    v._blob = bytes;
    return v;
}

// No conversion between tags: integer 1 and real 1.0 differ. Two nulls are equal here, unlike in
// SQL.
bool SqlValue::operator==(const SqlValue& other) const {
    if (_type != other._type)
        return false;
    switch (_type) {
    case Type::Integer:
        return _integer == other._integer;
    case Type::Real:
        return _real == other._real;
    case Type::Text:
        return _text == other._text;
    case Type::Blob:
        return _blob == other._blob;
    default:
        return true;
    }
}

qint64 SqlValue::integer() const {
    return isInteger() ? _integer : 0;
}

double SqlValue::real() const {
    return isReal() ? _real : 0.0;
}

QString SqlValue::text() const {
    return isText() ? _text : QString();
}

QByteArray SqlValue::bytes() const {
    return isBlob() ? _blob : QByteArray();
}

double SqlValue::toDouble(double fallback) const {
    switch (type()) {
    case Type::Integer:
        return static_cast<double>(_integer);
    case Type::Real:
        return _real;
    case Type::Text: {
        bool ok = false;
        const double d = _text.trimmed().toDouble(&ok);
        return ok ? d : fallback;
    }
    default:
        return fallback;
    }
}

qint64 SqlValue::toInteger(qint64 fallback) const {
    switch (type()) {
    case Type::Integer:
        return _integer;
    case Type::Real:
        return static_cast<qint64>(_real);
    case Type::Text: {
        bool ok = false;
        const qint64 i = _text.trimmed().toLongLong(&ok);
        return ok ? i : fallback;
    }
    default:
        return fallback;
    }
}

QString SqlValue::toText() const {
    switch (type()) {
    case Type::Integer:
        return QString::number(_integer);
    case Type::Real:
        // Seventeen significant digits are enough to read the same double back; 0.1 is written as
        // 0.10000000000000001.
        return QString::number(_real, 'g', 17);
    case Type::Text:
        return _text;
    case Type::Blob:
        return QString::fromUtf8(_blob);
    default:
        return QString();
    }
}

std::optional<QString> SqlValue::toTrimmedText() const {
    if (isNull())
        return std::nullopt;
    const QString trimmed = toText().trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

QJsonValue SqlValue::toJson() const {
    switch (type()) {
    case Type::Integer:
        return QJsonValue(_integer);
    case Type::Real:
        return QJsonValue(_real);
    case Type::Text:
        return QJsonValue(_text);
    case Type::Blob:
        return QJsonValue(QString::fromLatin1(_blob.toBase64()));
    default:
        return QJsonValue(QJsonValue::Null);
    }
}

SqlValue SqlValue::fromJson(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::Bool:
        return SqlValue(value.toBool());
    case QJsonValue::Double: {
        const double d = value.toDouble();
        const auto i = static_cast<qint64>(d);
        // Whole numbers strictly inside ±2^53, where doubles hold every integer exactly, become
        // integers: 5.0 gives integer 5, while 5.5 stays real.
        if (static_cast<double>(i) == d && d > -9007199254740992.0 && d < 9007199254740992.0)
            return SqlValue(i);
        return SqlValue(d);
    }
    case QJsonValue::String:
        return SqlValue(value.toString());
    // Arrays, objects and undefined values become null, as JSON null does.
    default:
        return SqlValue();
    }
}
