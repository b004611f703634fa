/*
 * Keeps preferences in a JSON object that lives and dies with the instance; a key never set reads
 * back as an undefined value, not null.
 */
#pragma once

#include "core/platform/preferences_store.h"

#include <QJsonObject>

class InMemoryPreferencesStore : public PreferencesStore {
public:
    QJsonValue value(const QString& key) const override { return _values.value(key); }
    void setValue(const QString& key, const QJsonValue& value) override { _values.insert(key, value); }
    void remove(const QString& key) override { _values.remove(key); }
    QStringList keys() const override { return _values.keys(); }

private:
    QJsonObject _values;
};
