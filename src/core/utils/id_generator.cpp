/*
 * Builds an id from ten characters of clock time and sixteen of randomness. Both parts run from
 * the most significant bits down and the alphabet ascends in ASCII, so ids of different
 * milliseconds sort by time as plain text.
 */
#include "core/utils/id_generator.h"

#include "core/platform/clock.h"
#include "core/platform/platform.h"
#include "core/platform/random_source.h"

#include <cstring>

namespace {
constexpr char kAlphabet[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
}

QString IdGenerator::generate() {
    const quint64 time = static_cast<quint64>(Platform::clock().nowMs()) & 0xFFFFFFFFFFFFull;
    const QByteArray random = Platform::random().secureBytes(10);

    QString id(26, Qt::Uninitialized);
    // Ten characters hold 50 bits; the time fills 48, so the first character is at most "7".
    for (int i = 9; i >= 0; --i)
        id[9 - i] = QLatin1Char(kAlphabet[(time >> (5 * i)) & 0x1F]);

    // 80 random bits, five at a time, most significant first.
    int bitBuffer = 0;
    int bitCount = 0;
    int out = 10;
    for (int i = 0; i < 10; ++i) {
        bitBuffer = (bitBuffer << 8) | static_cast<quint8>(random.at(i));
        bitCount += 8;
        while (bitCount >= 5) {
            bitCount -= 5;
            id[out++] = QLatin1Char(kAlphabet[(bitBuffer >> bitCount) & 0x1F]);
        }
        // Drops the bits already written, which keeps the buffer from overflowing.
        bitBuffer &= (1 << bitCount) - 1;
    }
    return id;
}

bool IdGenerator::isValid(const QString& text) {
    if (text.size() != 26)
        return false;
    for (const QChar c : text) {
        const char16_t upper = c.toUpper().unicode();
        // Zero is ruled out first because strchr would match the alphabet's terminator.
        if (upper == 0 || upper >= 128 || std::strchr(kAlphabet, static_cast<char>(upper)) == nullptr)
            return false;
    }
    return true;
}
