/*
 * Installs the fixture's own members as the platform seams before each test and takes them out
 * again after it.
 */
#include "support/platform_fixture.h"

#include "core/database/app_database.h"
#include "core/database/database_manager.h"
#include "core/platform/platform.h"

void PlatformFixture::SetUp() {
    Platform::setClock(&clock);
    Platform::setPreferences(&preferences);
    Platform::setFolders(&folders);
    Platform::setSystemTheme(&systemTheme);
    DatabaseManager::resetForTests();
}

void PlatformFixture::TearDown() {
    // The database closes while the fakes are still installed; the seams are cleared afterwards,
    // so none points at a destroyed member.
    AppDatabase::instance().close();
    DatabaseManager::resetForTests();
    Platform::setClock(nullptr);
    Platform::setPreferences(nullptr);
    Platform::setFolders(nullptr);
    Platform::setSystemTheme(nullptr);
}
