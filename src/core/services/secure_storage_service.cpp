/*
 * Seals text under a key name and opens it again, with the preferences store as the only place the
 * result is kept. A write goes from setSecureString through _seal, which encrypts, signs and joins
 * the pieces into one line. A read goes from getSecureString through _unseal, which checks the
 * signature before it decrypts, and a failed check is reported and then purged. Both paths share
 * two keys that are derived in memory by init and not stored. The JSON methods are a thin layer
 * over the string ones.
 */
#include "core/services/secure_storage_service.h"

#include "build_config.h"
#include "core/platform/platform.h"
#include "core/platform/preferences_store.h"
#include "core/platform/random_source.h"
#include "core/services/crypto_primitives.h"

#include <QDebug>
#include <QJsonDocument>
#include <QSysInfo>

#include <exception>
#include <stdexcept>

namespace {
const QString kVersionMark = QStringLiteral("tembro_sec_v1");
// Must stay the version mark plus a colon: _seal writes the two separately, while _unseal
// recognises a sealed value by this prefix.
const QString kSealedPrefix = QStringLiteral("tembro_sec_v1:");
// The AES block size, which is the length CBC needs for its initialisation vector.
constexpr int kIvBytes = 16;

// Equal only when every character matches; the time taken does not depend on where they differ.
bool constantTimeEquals(const QString& a, const QString& b) {
    // The length may show early because a genuine signature has a fixed one, 64 hex digits.
    if (a.size() != b.size())
        return false;
    ushort difference = 0;
    // XOR gives 0 for equal characters and OR keeps each set bit: 'a' (0x61) against 'c' (0x63)
    // leaves 0x02, which no later character can clear.
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= a.at(i).unicode() ^ b.at(i).unicode();
    return difference == 0;
}
} // namespace

SecureStorageService& SecureStorageService::instance() {
    static SecureStorageService service;
    return service;
}

void SecureStorageService::init() {
    if (_initialized)
        return;
    // The kernel type, such as "linux" or "winnt", becomes part of the cipher key, so a value
    // sealed under one type cannot be decrypted under another.
    QString system = QSysInfo::kernelType();
    if (system.isEmpty())
        system = QString::fromUtf8(BuildConfig::sealSystemFallback);
    // The pieces and their order determine the key. Changing one leaves values already stored
    // undecryptable, although their signature still matches.
    const QString cipherText = QString::fromUtf8(BuildConfig::sealCipherText1) +
                               QString::fromUtf8(BuildConfig::sealCipherText2) + system +
                               QString::fromUtf8(BuildConfig::sealCipherText3);
    _cipherKey = CryptoPrimitives::sha256(cipherText.toUtf8());
    // SHA-512 yields 64 bytes, of which the first 32 are the signing key.
    _macKey = CryptoPrimitives::sha512(QString::fromUtf8(BuildConfig::sealMacText).toUtf8()).left(32);
    _initialized = true;
}

void SecureStorageService::_ensureInitialized() {
    if (!_initialized)
        init();
}

// Signs the base64 texts exactly as they stand in the envelope, so _unseal can check them before
// decoding anything. It uses _macKey as it is, so callers run _ensureInitialized first.
QString SecureStorageService::mac(const QString& key, const QString& ivText,
                                  const QString& cipherText) const {
    const QString signedText = key + QLatin1Char(':') + ivText + QLatin1Char(':') + cipherText;
    return QString::fromLatin1(CryptoPrimitives::hmacSha256(_macKey, signedText.toUtf8()).toHex());
}

// A fresh vector for each call makes two seals of the same value differ. Neither base64 nor hex
// contains a colon, so the line splits back into exactly four parts.
QString SecureStorageService::_seal(const QString& key, const QString& value) {
    _ensureInitialized();
    const QByteArray iv = Platform::random().secureBytes(kIvBytes);
    const QByteArray cipher = CryptoPrimitives::aes256CbcEncrypt(_cipherKey, iv, value.toUtf8());
    const QString ivText = QString::fromLatin1(iv.toBase64());
    const QString cipherText = QString::fromLatin1(cipher.toBase64());
    return kVersionMark + QLatin1Char(':') + ivText + QLatin1Char(':') + cipherText + QLatin1Char(':') +
           mac(key, ivText, cipherText);
}

// An empty result means that the check failed, and getSecureString answers it by deleting the
// value.
std::optional<QString> SecureStorageService::_unseal(const QString& key, const QString& stored) {
    _ensureInitialized();
    if (!stored.startsWith(kSealedPrefix)) {
        qDebug().noquote()
            << QStringLiteral(
                   "[SecureStorage] Key \"%1\" was stored in plaintext, migrating to secure vault.")
                   .arg(key);
        return stored;
    }
    const QStringList parts = stored.split(QLatin1Char(':'));
    // Mark, vector, cipher text and signature. Past this test the indexes 1 to 3 exist.
    if (parts.size() != 4) {
        _reportTamper(key, QStringLiteral("Invalid envelope format"));
        return std::nullopt;
    }
    if (!constantTimeEquals(mac(key, parts[1], parts[2]), parts[3])) {
        _reportTamper(key, QStringLiteral("HMAC signature mismatch! File was modified or corrupted."));
        return std::nullopt;
    }
    try {
        // Without the abort option Qt skips invalid characters and decodes the rest.
        const auto iv =
            QByteArray::fromBase64Encoding(parts[1].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        const auto cipher =
            QByteArray::fromBase64Encoding(parts[2].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!iv || !cipher)
            throw std::runtime_error("malformed base64");
        return QString::fromUtf8(CryptoPrimitives::aes256CbcDecrypt(_cipherKey, *iv, *cipher));
    } catch (const std::exception& error) {
        _reportTamper(key, QStringLiteral("Decryption failure: %1").arg(QString::fromUtf8(error.what())));
        return std::nullopt;
    }
}

void SecureStorageService::_reportTamper(const QString& key, const QString& reason) {
    qWarning().noquote() << QStringLiteral(
                                "🚨 [SECURITY WARNING] Tampering or corruption detected for key \"%1\": %2")
                                .arg(key, reason);
    // Comes before getSecureString removes the value, so a directly connected slot runs while it
    // is still in the store.
    emit onTamperDetected();
}

std::optional<QString> SecureStorageService::getSecureString(const QString& key) {
    try {
        const std::optional<QString> stored = Platform::preferences().getString(key);
        // An empty entry counts as absent, not as tampered with.
        if (!stored || stored->isEmpty())
            return std::nullopt;
        const std::optional<QString> value = _unseal(key, *stored);
        if (!value) {
            qDebug().noquote()
                << QStringLiteral("[SecureStorage] Purging tampered key \"%1\" from disk.").arg(key);
            // With the entry gone, the next read finds nothing instead of raising the alarm again.
            Platform::preferences().remove(key);
            return std::nullopt;
        }
        // The result is not looked at: the caller gets the value even when sealing it in place
        // fails.
        if (!stored->startsWith(kSealedPrefix))
            setSecureString(key, *value);
        return value;
    } catch (const std::exception& error) {
        qDebug().noquote() << QStringLiteral("[SecureStorage] Error reading secure key \"%1\": %2")
                                  .arg(key, QString::fromUtf8(error.what()));
        return std::nullopt;
    }
}

bool SecureStorageService::setSecureString(const QString& key, const QString& value) {
    try {
        PreferencesStore& preferences = Platform::preferences();
        preferences.setString(key, _seal(key, value));
        // The store keeps the value in memory even when its file could not take it: that is no write.
        const QString error = preferences.lastWriteError();
        if (!error.isEmpty()) {
            qWarning().noquote()
                << QStringLiteral("[SecureStorage] Could not write secure key \"%1\": %2").arg(key, error);
            return false;
        }
        return true;
    } catch (const std::exception& error) {
        qDebug().noquote() << QStringLiteral("[SecureStorage] Error writing secure key \"%1\": %2")
                                  .arg(key, QString::fromUtf8(error.what()));
        return false;
    }
}

// Text that is not valid JSON is reported as none but stays stored; only a failed seal check
// deletes an entry.
std::optional<QJsonObject> SecureStorageService::getSecureJson(const QString& key) {
    const std::optional<QString> text = getSecureString(key);
    if (!text || text->isEmpty())
        return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(text->toUtf8(), &error);
    if (error.error != QJsonParseError::NoError) {
        qDebug().noquote() << QStringLiteral("[SecureStorage] JSON decode error for key \"%1\": %2")
                                  .arg(key, error.errorString());
        return std::nullopt;
    }
    // Valid JSON can still be an array, such as [1].
    if (!doc.isObject())
        return std::nullopt;
    return doc.object();
}

bool SecureStorageService::setSecureJson(const QString& key, const QJsonObject& value) {
    return setSecureString(key, QString::fromUtf8(QJsonDocument(value).toJson(QJsonDocument::Compact)));
}

bool SecureStorageService::remove(const QString& key) {
    try {
        Platform::preferences().remove(key);
        // Says only that the store threw nothing.
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
