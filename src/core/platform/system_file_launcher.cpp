/*
 * Hands an existing file to the desktop's opener; true means only that the opener started.
 */
#include "core/platform/system_file_launcher.h"

#include <QFileInfo>
#include <QProcess>

bool SystemFileLauncher::open(const QString& filePath) {
    if (!QFileInfo(filePath).isFile())
        return false;
    return QProcess::startDetached(QStringLiteral("xdg-open"), {QFileInfo(filePath).absoluteFilePath()});
}
