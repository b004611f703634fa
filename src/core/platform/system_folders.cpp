/*
 * Answers where the program's files belong, from Qt's standard locations and, for databases, a
 * hidden folder under the home directory. It only works out paths and creates no folder.
 */
#include "core/platform/system_folders.h"

#include <QDir>
#include <QStandardPaths>

QString SystemFolders::applicationSupport() const {
    // Qt builds this path from the organisation and application names, so changing either moves
    // it.
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}

QString SystemFolders::documents() const {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString SystemFolders::temporary() const {
    return QStandardPaths::writableLocation(QStandardPaths::TempLocation);
}

QString SystemFolders::defaultDatabases() const {
    const QString home = QDir::homePath();
    return QDir(home).filePath(QStringLiteral(".tembro_retail/databases"));
}
