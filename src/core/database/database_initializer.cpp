#include "core/database/database_initializer.h"

#include "core/database/sql_error.h"

#include <sqlite3.h>

void DatabaseInitializer::ensureInitialized() {
    // Opening and closing an in-memory database proves the library is loaded and usable on this thread.
    sqlite3* probe = nullptr;
    const int rc = sqlite3_open_v2(":memory:", &probe, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY, nullptr);
    sqlite3_close(probe);
    if (rc != SQLITE_OK)
        throw SqlError(QStringLiteral("SQLite could not be initialised."), rc);
}
