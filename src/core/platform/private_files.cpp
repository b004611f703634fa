/*
 * Creates folders and files with owner-only rights and narrows those of an existing file before
 * writing to it.
 */
#include "core/platform/private_files.h"

#include <QDir>
#include <QFile>

bool PrivateFiles::makeFolder(const QString& folder) {
    if (QDir(folder).exists())
        return true;
    if (!QDir().mkpath(folder))
        return false;
    QFile::setPermissions(folder, kFolder);
    return true;
}

void PrivateFiles::createFile(const QString& path) {
    QFile file(path);
    // NewOnly makes the open fail on an existing path, which keeps its content and rights.
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        file.setPermissions(kFile);
}

bool PrivateFiles::openForWriting(QFile& file) {
    if (file.exists() && !file.setPermissions(kFile))
        return false;
    // These rights apply only to a file that open creates, hence the separate step above for an
    // existing one.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate, kFile);
}
