#pragma once

#include "core/platform/process_launcher.h"

#include <QList>
#include <QPair>

// Records the programs it is asked to start, with their arguments, instead of starting them;
// setFailing() makes it report that the program could not be started, with that reason.
class RecordingProcessLauncher : public ProcessLauncher {
public:
    std::optional<QString> startDetached(const QString& program, const QStringList& arguments) override {
        _started.append({program, arguments});
        return _failure;
    }
    const QList<QPair<QString, QStringList>>& started() const { return _started; }
    void setFailing(std::optional<QString> reason) { _failure = std::move(reason); }

private:
    QList<QPair<QString, QStringList>> _started;
    std::optional<QString> _failure;
};
