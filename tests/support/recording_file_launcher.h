#pragma once

#include "core/platform/file_launcher.h"

#include <QFile>
#include <QStringList>

// Records the files it is asked to open instead of opening them; setFailing() makes it report that
// the opener could not be started.
class RecordingFileLauncher : public FileLauncher {
public:
    bool open(const QString& filePath) override {
        _opened.append(filePath);
        _openedExisting.append(QFile::exists(filePath));
        return !_failing;
    }

    const QStringList& opened() const { return _opened; }
    // Whether each opened file was on disk at the moment it was opened.
    const QList<bool>& openedExisting() const { return _openedExisting; }
    void setFailing(bool failing) { _failing = failing; }

private:
    QStringList _opened;
    QList<bool> _openedExisting;
    bool _failing = false;
};
