#pragma once

// Selects the SQLite engine for the process. Safe to call any number of times.
class DatabaseInitializer {
public:
    static void ensureInitialized();
};
