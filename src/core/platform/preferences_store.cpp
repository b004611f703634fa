/*
 * Typed reads built on the virtual value(): each fetches the JSON value once and checks its type
 * before converting, so a missing key and one of another type look the same to the caller.
 */
#include "core/platform/preferences_store.h"

#include <cmath>

std::optional<QString> PreferencesStore::getString(const QString& key) const {
    const QJsonValue v = value(key);
    if (!v.isString())
        return std::nullopt;
    return v.toString();
}

std::optional<bool> PreferencesStore::getBool(const QString& key) const {
    const QJsonValue v = value(key);
    if (!v.isBool())
        return std::nullopt;
    return v.toBool();
}

std::optional<qint64> PreferencesStore::getInt(const QString& key) const {
    const QJsonValue v = value(key);
    if (!v.isDouble())
        return std::nullopt;
    const double d = v.toDouble();
    // JSON numbers arrive as doubles, so a stored 3.0 is read as 3 while 3.5 gives nothing.
    if (std::floor(d) != d)
        return std::nullopt;
    return static_cast<qint64>(d);
}

std::optional<double> PreferencesStore::getDouble(const QString& key) const {
    const QJsonValue v = value(key);
    if (!v.isDouble())
        return std::nullopt;
    return v.toDouble();
}
