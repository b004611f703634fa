#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Starts another program with its arguments handed over one by one, never through a shell, so no
// text (a folder path with blanks or quotes) is ever read as a command.
class ProcessLauncher {
public:
    virtual ~ProcessLauncher() = default;
    // Starts the program detached; the reason when it could not be started.
    virtual std::optional<QString> startDetached(const QString& program, const QStringList& arguments) = 0;
};
