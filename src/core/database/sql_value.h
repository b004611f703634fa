#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

class QJsonValue;

// One cell as SQLite stores it: the storage class is kept, so row models can refuse a column that
// holds the wrong kind of value instead of silently converting it.
class SqlValue {
public:
    enum class Type { Null, Integer, Real, Text, Blob };

    SqlValue() = default;
    SqlValue(std::nullptr_t) {}
    SqlValue(int v) : _type(Type::Integer), _integer(v) {}
    SqlValue(qint64 v) : _type(Type::Integer), _integer(v) {}
    SqlValue(bool v) : _type(Type::Integer), _integer(v ? 1 : 0) {}
    SqlValue(double v) : _type(Type::Real), _real(v) {}
    // A lone UTF-16 surrogate cannot be stored as UTF-8: it becomes U+FFFD here, as SQLite would keep
    // it, so the file and the outbox payload made from the same value hold the same text.
    SqlValue(const QString& v);
    SqlValue(const char* v) : _type(Type::Text), _text(QString::fromUtf8(v)) {}
    static SqlValue blob(const QByteArray& bytes);
    // Text decoded from the file's UTF-8, which cannot hold a lone surrogate: taken as it is, since a
    // long read decodes millions of cells.
    static SqlValue decodedText(QString text);

    Type type() const { return _type; }
    bool isNull() const { return type() == Type::Null; }
    bool isInteger() const { return type() == Type::Integer; }
    bool isReal() const { return type() == Type::Real; }
    bool isNumber() const { return isInteger() || isReal(); }
    bool isText() const { return type() == Type::Text; }
    bool isBlob() const { return type() == Type::Blob; }

    // Strict reads: the caller has checked the type. A mismatch returns the type's zero value.
    qint64 integer() const;
    double real() const;
    QString text() const;
    QByteArray bytes() const;

    // Lenient reads for aggregates and counters: numbers convert, text is parsed, null is the fallback.
    double toDouble(double fallback = 0.0) const;
    qint64 toInteger(qint64 fallback = 0) const;
    QString toText() const;
    // The text without its surrounding blanks; none for null or blank text.
    std::optional<QString> toTrimmedText() const;

    QJsonValue toJson() const;
    static SqlValue fromJson(const QJsonValue& value);

    bool operator==(const SqlValue& other) const;

private:
    // A tagged value rather than std::variant: GCC 12 reports false "maybe uninitialized" warnings
    // for variants holding Qt's implicitly shared types.
    Type _type = Type::Null;
    qint64 _integer = 0;
    double _real = 0.0;
    QString _text;
    QByteArray _blob;
};
