#include "core/database/sql_value.h"

#include <QJsonValue>

SqlValue SqlValue::blob(const QByteArray& bytes) {
    SqlValue v;
    v._data = bytes;
    return v;
}

qint64 SqlValue::integer() const {
    return isInteger() ? std::get<qint64>(_data) : 0;
}

double SqlValue::real() const {
    return isReal() ? std::get<double>(_data) : 0.0;
}

QString SqlValue::text() const {
    return isText() ? std::get<QString>(_data) : QString();
}

QByteArray SqlValue::bytes() const {
    return isBlob() ? std::get<QByteArray>(_data) : QByteArray();
}

double SqlValue::toDouble(double fallback) const {
    switch (type()) {
    case Type::Integer:
        return static_cast<double>(std::get<qint64>(_data));
    case Type::Real:
        return std::get<double>(_data);
    case Type::Text: {
        bool ok = false;
        const double d = std::get<QString>(_data).trimmed().toDouble(&ok);
        return ok ? d : fallback;
    }
    default:
        return fallback;
    }
}

qint64 SqlValue::toInteger(qint64 fallback) const {
    switch (type()) {
    case Type::Integer:
        return std::get<qint64>(_data);
    case Type::Real:
        return static_cast<qint64>(std::get<double>(_data));
    case Type::Text: {
        bool ok = false;
        const qint64 i = std::get<QString>(_data).trimmed().toLongLong(&ok);
        return ok ? i : fallback;
    }
    default:
        return fallback;
    }
}

QString SqlValue::toText() const {
    switch (type()) {
    case Type::Integer:
        return QString::number(std::get<qint64>(_data));
    case Type::Real:
        return QString::number(std::get<double>(_data), 'g', 17);
    case Type::Text:
        return std::get<QString>(_data);
    case Type::Blob:
        return QString::fromUtf8(std::get<QByteArray>(_data));
    default:
        return QString();
    }
}

QJsonValue SqlValue::toJson() const {
    switch (type()) {
    case Type::Integer:
        return QJsonValue(std::get<qint64>(_data));
    case Type::Real:
        return QJsonValue(std::get<double>(_data));
    case Type::Text:
        return QJsonValue(std::get<QString>(_data));
    case Type::Blob:
        return QJsonValue(QString::fromLatin1(std::get<QByteArray>(_data).toBase64()));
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
        if (static_cast<double>(i) == d && d > -9007199254740992.0 && d < 9007199254740992.0)
            return SqlValue(i);
        return SqlValue(d);
    }
    case QJsonValue::String:
        return SqlValue(value.toString());
    default:
        return SqlValue();
    }
}
