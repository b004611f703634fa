#include "bench_file.h"

#include "core/database/app_database.h"
#include "core/platform/platform.h"

void BenchFile::use() {
    if (&Platform::folders() != &_folders) {
        AppDatabase::instance().close();
        Platform::setFolders(&_folders);
    }
    // Opens the folders' own file when nothing is open.
    AppDatabase::instance().database();
}
