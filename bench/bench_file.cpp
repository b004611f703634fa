#include "bench_file.h"

#include "core/database/app_database.h"
#include "core/database/database_manager.h"
#include "core/platform/platform.h"

void BenchFile::use() {
    if (&Platform::folders() != &_folders) {
        AppDatabase::instance().close();
        // The folder's own file is its default business's: a business another fixture chose would
        // name a new, empty file here.
        DatabaseManager::resetForTests();
        Platform::setFolders(&_folders);
    }
    // Opens the folders' own file when nothing is open.
    AppDatabase::instance().database();
}
