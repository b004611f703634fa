/*
 * Draws random bytes through OpenSSL and gives tokens and their digests as lowercase hexadecimal
 * text.
 */
#include "random_token.h"

#include <QCryptographicHash>

#include <openssl/rand.h>

#include <stdexcept>

QByteArray RandomToken::bytes(int count) {
    QByteArray out(count, Qt::Uninitialized);
    // The buffer starts uninitialised, so a failed draw must throw instead of returning it.
    if (RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), count) != 1)
        throw std::runtime_error("the random generator failed");
    return out;
}

QString RandomToken::token() {
    return QString::fromLatin1(bytes(32).toHex());
}

QString RandomToken::digest(const QString& token) {
    return QString::fromLatin1(QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256).toHex());
}
