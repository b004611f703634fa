#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <variant>

class QJsonValue;

// One cell as SQLite stores it: the storage class is kept, so row models can refuse a column that
// holds the wrong kind of value instead of silently converting it.
class SqlValue {
public:
    enum class Type { Null, Integer, Real, Text, Blob };

    SqlValue() = default;
    SqlValue(std::nullptr_t) {}
    SqlValue(int v) : _data(static_cast<qint64>(v)) {}
    SqlValue(qint64 v) : _data(v) {}
    SqlValue(bool v) : _data(static_cast<qint64>(v ? 1 : 0)) {}
    SqlValue(double v) : _data(v) {}
    SqlValue(const QString& v) : _data(v) {}
    SqlValue(const char* v) : _data(QString::fromUtf8(v)) {}
    static SqlValue blob(const QByteArray& bytes);

    Type type() const { return static_cast<Type>(_data.index()); }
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

    QJsonValue toJson() const;
    static SqlValue fromJson(const QJsonValue& value);

    bool operator==(const SqlValue& other) const { return _data == other._data; }

private:
    std::variant<std::monostate, qint64, double, QString, QByteArray> _data;
};
