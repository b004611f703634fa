#pragma once

#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <optional>

// The per-user key-value store of settings, sync bookkeeping and sealed values. Typed reads return
// nothing when the key is missing or holds a value of another type.
class PreferencesStore {
public:
    virtual ~PreferencesStore() = default;

    virtual QJsonValue value(const QString& key) const = 0;
    virtual void setValue(const QString& key, const QJsonValue& value) = 0;
    virtual void remove(const QString& key) = 0;
    virtual QStringList keys() const = 0;
    // Why the latest setValue or remove could not be persisted; empty when it was. The new value is
    // still held in memory either way.
    virtual QString lastWriteError() const { return {}; }

    bool contains(const QString& key) const { return !value(key).isUndefined(); }
    std::optional<QString> getString(const QString& key) const;
    std::optional<bool> getBool(const QString& key) const;
    std::optional<qint64> getInt(const QString& key) const;
    std::optional<double> getDouble(const QString& key) const;
    void setString(const QString& key, const QString& v) { setValue(key, QJsonValue(v)); }
    void setBool(const QString& key, bool v) { setValue(key, QJsonValue(v)); }
    void setInt(const QString& key, qint64 v) { setValue(key, QJsonValue(v)); }
    void setDouble(const QString& key, double v) { setValue(key, QJsonValue(v)); }
};
