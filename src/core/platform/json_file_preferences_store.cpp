/*
 * Keeps the preferences in memory as one JSON object, loaded once by the constructor and written
 * out whole after each change. A failed write is logged and kept in _lastWriteError while memory
 * holds the new value, so reads can be ahead of the file until a later save succeeds.
 */
#include "core/platform/json_file_preferences_store.h"

#include "core/platform/private_files.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>

JsonFilePreferencesStore::JsonFilePreferencesStore(const QString& filePath) : _filePath(filePath) {
    QFile file(filePath);
    // No file yet is normal on a first run, so the store starts empty without a warning.
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "Preferences: cannot read" << filePath << file.errorString();
        return;
    }
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    // Valid JSON that is not an object, such as an array, is ignored too.
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        qWarning().noquote() << "Preferences: ignoring unreadable file" << filePath << error.errorString();
        return;
    }
    _values = doc.object();
}

QJsonValue JsonFilePreferencesStore::value(const QString& key) const {
    return _values.value(key);
}

void JsonFilePreferencesStore::setValue(const QString& key, const QJsonValue& value) {
    _values.insert(key, value);
    save();
}

void JsonFilePreferencesStore::remove(const QString& key) {
    // Removing an absent key changes nothing, so the file is not rewritten.
    if (!_values.contains(key))
        return;
    _values.remove(key);
    save();
}

QStringList JsonFilePreferencesStore::keys() const {
    return _values.keys();
}

void JsonFilePreferencesStore::save() {
    // The file holds the sealed sign-in: it and a folder made for it are the owner's alone.
    PrivateFiles::makeFolder(QFileInfo(_filePath).absolutePath());
    // Writes go to a temporary file that commit renames over the old one, so an interrupted save
    // leaves the previous preferences whole.
    QSaveFile file(_filePath);
    if (!file.open(QIODevice::WriteOnly)) {
        _lastWriteError = file.errorString();
        qWarning().noquote() << "Preferences: cannot write" << _filePath << _lastWriteError;
        return;
    }
    // Set before the content goes in, not after.
    file.setPermissions(PrivateFiles::kFile);
    file.write(QJsonDocument(_values).toJson(QJsonDocument::Indented));
    // commit also fails when the write before it did, so this one check covers both.
    if (!file.commit()) {
        _lastWriteError = file.errorString();
        qWarning().noquote() << "Preferences: cannot save" << _filePath << _lastWriteError;
        return;
    }
    _lastWriteError.clear();
}
