/*
 * Masks the permissions Qt reports down to the nine owner, group and others bits, so they compare
 * equal to a plain mode.
 */
#include "support/file_mode.h"

#include <QFile>

QFileDevice::Permissions fileMode(const QString& path) {
    constexpr QFileDevice::Permissions modeBits =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
        QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther |
        QFileDevice::ExeOther;
    return QFile::permissions(path) & modeBits;
}
