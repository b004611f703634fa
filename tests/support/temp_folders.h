#pragma once

#include "core/platform/folders.h"

#include <QTemporaryDir>

// The user's folders as subfolders of one temporary folder that disappears with the object.
class TempFolders : public Folders {
public:
    TempFolders();

    QString root() const { return _root.path(); }
    QString applicationSupport() const override { return _applicationSupport; }
    QString documents() const override;
    QString temporary() const override;
    QString defaultDatabases() const override;

    // Simulates a platform that cannot report the application-support folder.
    void setApplicationSupportUnavailable() { _applicationSupport.clear(); }
    // Simulates a platform that names no documents folder.
    void setDocumentsUnavailable() { _documentsUnavailable = true; }

private:
    QTemporaryDir _root;
    QString _applicationSupport;
    bool _documentsUnavailable = false;
};
