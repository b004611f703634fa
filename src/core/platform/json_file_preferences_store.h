#pragma once

#include "core/platform/preferences_store.h"

#include <QJsonObject>

// Preferences kept as one JSON object in a file; every change rewrites the file atomically.
class JsonFilePreferencesStore : public PreferencesStore {
public:
    explicit JsonFilePreferencesStore(const QString& filePath);

    QJsonValue value(const QString& key) const override;
    void setValue(const QString& key, const QJsonValue& value) override;
    void remove(const QString& key) override;
    QStringList keys() const override;
    QString lastWriteError() const override { return _lastWriteError; }

private:
    void save();

    QString _filePath;
    QJsonObject _values;
    QString _lastWriteError;
};
