/*
 * Builds each folder path below one temporary root; none of these methods creates the folder it
 * names, and an unavailable documents folder is an empty string.
 */
#include "support/temp_folders.h"

#include <QDir>

TempFolders::TempFolders() : _applicationSupport(QDir(_root.path()).filePath(QStringLiteral("support"))) {}

QString TempFolders::documents() const {
    return _documentsUnavailable ? QString() : QDir(_root.path()).filePath(QStringLiteral("documents"));
}

QString TempFolders::temporary() const {
    return QDir(_root.path()).filePath(QStringLiteral("tmp"));
}

QString TempFolders::defaultDatabases() const {
    return QDir(_root.path()).filePath(QStringLiteral("databases"));
}
