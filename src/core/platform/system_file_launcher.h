#pragma once

#include "core/platform/file_launcher.h"

// Opens files through the desktop's "xdg-open", started detached so that the opened application
// outlives this program.
class SystemFileLauncher : public FileLauncher {
public:
    bool open(const QString& filePath) override;
};
