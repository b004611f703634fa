#pragma once

#include <QByteArray>

// The OpenSSL operations the sealed store is built from. Each throws std::runtime_error with OpenSSL's
// reason when the library refuses (a wrong key size, bad padding on decryption).
class CryptoPrimitives {
public:
    static QByteArray sha256(const QByteArray& data);
    static QByteArray sha512(const QByteArray& data);
    static QByteArray hmacSha256(const QByteArray& key, const QByteArray& data);
    // AES-256-CBC with PKCS#7 padding; key of 32 bytes, iv of 16.
    static QByteArray aes256CbcEncrypt(const QByteArray& key, const QByteArray& iv, const QByteArray& plain);
    static QByteArray aes256CbcDecrypt(const QByteArray& key, const QByteArray& iv, const QByteArray& cipher);
};
