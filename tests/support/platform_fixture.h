#pragma once

#include "support/fake_clock.h"
#include "support/fake_system_theme.h"
#include "support/in_memory_preferences_store.h"
#include "support/temp_folders.h"

#include <gtest/gtest.h>

// Base fixture: a fake clock, in-memory preferences, temporary folders and a light operating-system
// setting installed as the seams, and the database manager reset, so every test starts from a clean
// process state.
class PlatformFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    FakeClock clock;
    InMemoryPreferencesStore preferences;
    TempFolders folders;
    FakeSystemTheme systemTheme;
};
