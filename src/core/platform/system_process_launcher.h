/*
 * The real launcher, built on QProcess; an empty optional means the program started.
 */
#pragma once

#include "core/platform/process_launcher.h"

class SystemProcessLauncher : public ProcessLauncher {
public:
    std::optional<QString> startDetached(const QString& program, const QStringList& arguments) override;
};
