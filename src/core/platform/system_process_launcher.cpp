/*
 * Starts a detached program through a QProcess object, because the static call gives only a bool
 * and the object can also tell why the start failed.
 */
#include "core/platform/system_process_launcher.h"

#include <QProcess>

std::optional<QString> SystemProcessLauncher::startDetached(const QString& program,
                                                            const QStringList& arguments) {
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (process.startDetached())
        return std::nullopt;
    return process.errorString();
}
