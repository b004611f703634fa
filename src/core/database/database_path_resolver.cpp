/*
 * Turns a business id into a database file name and picks the folder that file lives in. Names
 * come from the id alone, while folders come from the platform, with the application support
 * folder preferred over the default databases folder. Preparing the folder may create it and copy
 * an earlier file in. The two getters write nothing themselves and answer from an open handle
 * before working anything out.
 */
#include "core/database/database_path_resolver.h"

#include "core/database/database_initializer.h"
#include "core/database/sql_connection.h"
#include "core/platform/folders.h"
#include "core/platform/platform.h"
#include "core/platform/private_files.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
const QString kLegacyName = QStringLiteral("retailer.db");

std::optional<QString> nonBlank(const std::optional<QString>& id) {
    if (!id)
        return std::nullopt;
    const QString trimmed = id->trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

// ASCII only, so dots and path separators are replaced too: "../x" becomes "___x".
bool isSafeChar(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_' || u == '-';
}

// Must choose as resolveAndPrepareFolder does, or the reported folder would differ from the
// prepared one.
QString supportFolderOrDefault() {
    const QString support = Platform::folders().applicationSupport();
    return support.isEmpty() ? Platform::folders().defaultDatabases() : support;
}
} // namespace

QString DatabasePathResolver::resolveDatabaseName(const std::optional<QString>& businessId,
                                                  const std::optional<QString>& fallbackId) {
    std::optional<QString> id = nonBlank(businessId);
    if (!id)
        id = nonBlank(fallbackId);
    if (!id)
        return kLegacyName;
    QString safe = *id;
    for (QChar& c : safe)
        if (!isSafeChar(c))
            c = QLatin1Char('_');
    return QStringLiteral("retailer_biz_") + safe + QStringLiteral(".db");
}

QString DatabasePathResolver::resolveAndPrepareFolder() {
    const QString support = Platform::folders().applicationSupport();
    const QString fallback = Platform::folders().defaultDatabases();
    const QString folder = support.isEmpty() ? fallback : support;

    // Without a support folder, source and target would be the same file.
    if (!support.isEmpty()) {
        const QString target = QDir(folder).filePath(kLegacyName);
        const QString legacy = QDir(fallback).filePath(kLegacyName);
        // An existing target is left alone, so the copy happens once; the legacy file stays where
        // it was.
        if (!QFileInfo::exists(target) && QFileInfo::exists(legacy)) {
            if (!PrivateFiles::makeFolder(folder))
                qWarning().noquote() << "Legacy DB migration skipped: cannot create " + folder;
            else if (!QFile::copy(legacy, target))
                qWarning().noquote() << "Legacy DB migration skipped: cannot copy " + legacy;
            else if (!QFile::setPermissions(target, PrivateFiles::kFile))
                qWarning().noquote() << "Legacy DB migration note: cannot make " + target + " private";
            else
                qInfo().noquote() << "Migrated legacy SQLite DB from " + legacy + " to " + target;
        }
    }

    // Also covers the runs that had nothing to copy. Failure is only logged, and the path is
    // returned regardless.
    if (!PrivateFiles::makeFolder(folder))
        qWarning().noquote() << "Directory create verification note: cannot create " + folder;
    return folder;
}

QString DatabasePathResolver::getDatabasesDirectoryPath(const std::shared_ptr<SqlConnection>& handle) {
    if (handle && handle->isOpen()) {
        const QString dir = QFileInfo(handle->path()).path();
        // A path with no folder part gives ".", which says nothing about where files are kept.
        if (!dir.isEmpty() && dir != QStringLiteral("."))
            return dir;
    }
    DatabaseInitializer::ensureInitialized();
    return supportFolderOrDefault();
}

QString DatabasePathResolver::getDatabaseFilePath(const std::optional<QString>& businessId,
                                                  const std::shared_ptr<SqlConnection>& handle) {
    // An open handle wins, whatever businessId says.
    if (handle && handle->isOpen())
        return handle->path();
    return QDir(getDatabasesDirectoryPath(handle)).filePath(resolveDatabaseName(std::nullopt, businessId));
}
