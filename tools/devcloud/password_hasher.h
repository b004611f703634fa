#pragma once

#include <QString>

// Salted PBKDF2-HMAC-SHA256 password hashes, encoded as "pbkdf2_sha256$<iterations>$<salt>$<hash>"
// (base64 salt and hash). The password itself is never stored.
class PasswordHasher {
public:
    static QString hash(const QString& password);
    static bool verify(const QString& password, const QString& encoded);
};
