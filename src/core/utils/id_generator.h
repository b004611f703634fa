#pragma once

#include <QString>

// Row ids: canonical ULID text (48-bit millisecond time, 80 random bits) in upper case.
class IdGenerator {
public:
    static QString generate();
    // 26 characters of Crockford's base-32 alphabet, letters in either case.
    static bool isValid(const QString& text);
};
