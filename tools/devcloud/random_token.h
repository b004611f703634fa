#pragma once

#include <QByteArray>
#include <QString>

// Random material from OpenSSL's generator: salts and bearer tokens.
class RandomToken {
public:
    static QByteArray bytes(int count);
    // 32 random bytes as 64 hexadecimal digits.
    static QString token();
    // What the database keeps of a token: its SHA-256 in hexadecimal, so a copy of the file grants nothing.
    static QString digest(const QString& token);
};
