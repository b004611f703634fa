#pragma once

#include <QString>

// Hands a file to the operating system, which opens it with the default application for its type.
class FileLauncher {
public:
    virtual ~FileLauncher() = default;
    // False when the file could not be handed over (the opener could not be started).
    virtual bool open(const QString& filePath) = 0;
};
