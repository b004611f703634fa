#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <optional>

// Keeps sign-in values sealed inside the preferences store: AES-256-CBC encrypted and bound to their key
// name by an HMAC-SHA256, so a value edited on disk or copied under another key is detected, purged and
// reported. A value left in plain text by an earlier version is accepted once and sealed in its place.
class SecureStorageService : public QObject {
    Q_OBJECT
public:
    static SecureStorageService& instance();

    // Derives both keys unless that is done already. The entry point calls it at start-up; the first
    // seal or unseal does it otherwise.
    void init();

    std::optional<QString> getSecureString(const QString& key);
    // False when the value could not be sealed or the preferences store could not persist it.
    bool setSecureString(const QString& key, const QString& value);
    // The stored value parsed as a JSON object; none for anything else.
    std::optional<QJsonObject> getSecureJson(const QString& key);
    bool setSecureJson(const QString& key, const QJsonObject& value);
    bool remove(const QString& key);

signals:
    // Emitted at once, inside the read that found a value failing its check.
    void onTamperDetected();

private:
    SecureStorageService() = default;

    void _ensureInitialized();
    QString _seal(const QString& key, const QString& value);
    std::optional<QString> _unseal(const QString& key, const QString& stored);
    void _reportTamper(const QString& key, const QString& reason);
    QString mac(const QString& key, const QString& ivText, const QString& cipherText) const;

    QByteArray _cipherKey;
    QByteArray _macKey;
    bool _initialized = false;
};
