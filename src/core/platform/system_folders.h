/*
 * The real folders, worked out anew on each call and not cached.
 */
#pragma once

#include "core/platform/folders.h"

class SystemFolders : public Folders {
public:
    QString applicationSupport() const override;
    QString documents() const override;
    QString temporary() const override;
    QString defaultDatabases() const override;
};
