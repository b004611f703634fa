#pragma once

#include "bench_folders.h"

#include <QString>
#include <QTemporaryDir>

// The business file of one benchmark fixture, in a temporary folder of its own. A benchmark calls
// use() before it reaches the program's database, so that the fixtures of one run never write into or
// read from each other's files, whichever benchmarks run before it.
class BenchFile {
public:
    BenchFile() : _folders(_dir.path()) {}
    BenchFile(const BenchFile&) = delete;
    BenchFile& operator=(const BenchFile&) = delete;

    // Makes this the program's open file, opening it (created on first use) when another one is open.
    void use();

private:
    QTemporaryDir _dir;
    BenchFolders _folders;
};
