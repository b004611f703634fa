/*
 * Turns a password into a self-describing string and checks a password against one. Scheme,
 * iteration count and salt travel with the hash, so verification repeats the derivation from the
 * string alone.
 */
#include "password_hasher.h"

#include "random_token.h"

#include <QByteArray>
#include <QStringList>

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <stdexcept>

namespace {
// Applies to new hashes only; verify() uses the count stored in each string, so older ones still
// match after a change here.
constexpr int kIterations = 100000;
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;
const QString kScheme = QStringLiteral("pbkdf2_sha256");

QByteArray derive(const QString& password, const QByteArray& salt, int iterations) {
    const QByteArray secret = password.toUtf8();
    QByteArray out(kHashBytes, Qt::Uninitialized);
    if (PKCS5_PBKDF2_HMAC(secret.constData(), static_cast<int>(secret.size()),
                          reinterpret_cast<const unsigned char*>(salt.constData()),
                          static_cast<int>(salt.size()), iterations, EVP_sha256(), kHashBytes,
                          reinterpret_cast<unsigned char*>(out.data())) != 1)
        throw std::runtime_error("PBKDF2 failed");
    return out;
}
} // namespace

QString PasswordHasher::hash(const QString& password) {
    // A fresh salt makes two hashes of the same password differ.
    const QByteArray salt = RandomToken::bytes(kSaltBytes);
    return QStringLiteral("%1$%2$%3$%4")
        .arg(kScheme)
        .arg(kIterations)
        .arg(QString::fromLatin1(salt.toBase64()),
             QString::fromLatin1(derive(password, salt, kIterations).toBase64()));
}

bool PasswordHasher::verify(const QString& password, const QString& encoded) {
    const QStringList parts = encoded.split(QLatin1Char('$'));
    // A string of another shape or scheme counts as a mismatch, not an error.
    if (parts.size() != 4 || parts[0] != kScheme)
        return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    if (!ok || iterations <= 0)
        return false;
    const QByteArray expected = QByteArray::fromBase64(parts[3].toLatin1());
    const QByteArray actual = derive(password, QByteArray::fromBase64(parts[2].toLatin1()), iterations);
    // The sizes are compared first because CRYPTO_memcmp reads the given length from both buffers.
    // Its running time does not depend on where they differ.
    return expected.size() == actual.size() &&
           CRYPTO_memcmp(expected.constData(), actual.constData(), static_cast<size_t>(actual.size())) == 0;
}
