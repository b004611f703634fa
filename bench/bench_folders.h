#pragma once

#include "core/platform/folders.h"

#include <QString>

// Every folder of the program in one temporary folder, so a benchmark's business file is its own.
class BenchFolders : public Folders {
public:
    explicit BenchFolders(const QString& root) : _root(root) {}
    QString applicationSupport() const override { return _root; }
    QString documents() const override { return _root; }
    QString temporary() const override { return _root; }
    QString defaultDatabases() const override { return _root; }

private:
    QString _root;
};
