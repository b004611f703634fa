/*
 * Draws secure bytes from OpenSSL and scheduling jitter from Qt's global generator.
 */
#include "core/platform/system_random_source.h"

#include <QRandomGenerator>

#include <openssl/rand.h>

#include <stdexcept>

QByteArray SystemRandomSource::secureBytes(int count) {
    QByteArray bytes(count, Qt::Uninitialized);
    // RAND_bytes answers 1 on success; otherwise this throws, so the unfilled buffer is never
    // returned.
    if (count > 0 && RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), count) != 1)
        throw std::runtime_error("The secure random source failed.");
    return bytes;
}

quint32 SystemRandomSource::nextInt(quint32 bound) {
    // A bound of 0 leaves no number to draw, so it gives 0.
    return bound == 0 ? 0 : QRandomGenerator::global()->bounded(bound);
}
