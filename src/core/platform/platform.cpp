/*
 * Gives the program one access point to its clock, random source, folders, preferences, timers and
 * other system services. A getter returns the installed replacement if there is one, otherwise a
 * real implementation made on first use and kept for the rest of the run. The setters store a bare
 * pointer and take no ownership: the caller must keep the object alive until another one, or null,
 * is set. lifecycle() has no such pointer and always returns its one static object.
 */
#include "core/platform/platform.h"

#include "core/platform/app_lifecycle.h"
#include "core/platform/build_config_app_version.h"
#include "core/platform/json_file_preferences_store.h"
#include "core/platform/qt_timer_service.h"
#include "core/platform/system_clock.h"
#include "core/platform/system_file_launcher.h"
#include "core/platform/system_folders.h"
#include "core/platform/system_process_exit.h"
#include "core/platform/system_process_launcher.h"
#include "core/platform/system_random_source.h"
#include "core/platform/system_theme_detector.h"

#include <QDir>

#include <memory>

namespace {
// Null means that no replacement is installed. These are plain pointers read without a lock, so
// install replacements before other threads use the getters.
Clock* g_clock = nullptr;
RandomSource* g_random = nullptr;
Folders* g_folders = nullptr;
PreferencesStore* g_preferences = nullptr;
TimerService* g_timers = nullptr;
SystemTheme* g_systemTheme = nullptr;
AppVersion* g_appVersion = nullptr;
FileLauncher* g_fileLauncher = nullptr;
ProcessExit* g_processExit = nullptr;
ProcessLauncher* g_processLauncher = nullptr;

// Each pair of types has its own static, built at the first call, so a service replaced from the
// start never builds its real implementation.
template <typename Real, typename Interface> Interface& realInstance() {
    static Real instance;
    return instance;
}
} // namespace

Clock& Platform::clock() {
    return g_clock ? *g_clock : realInstance<SystemClock, Clock>();
}

void Platform::setClock(Clock* clock) {
    // A reference fetched earlier still points to the former clock; callers see the change when
    // they call clock() again.
    g_clock = clock;
}

RandomSource& Platform::random() {
    return g_random ? *g_random : realInstance<SystemRandomSource, RandomSource>();
}

void Platform::setRandom(RandomSource* random) {
    g_random = random;
}

Folders& Platform::folders() {
    return g_folders ? *g_folders : realInstance<SystemFolders, Folders>();
}

void Platform::setFolders(Folders* folders) {
    g_folders = folders;
}

PreferencesStore& Platform::preferences() {
    // Returning before the store is made leaves the real preferences file unread while a
    // replacement is installed.
    if (g_preferences)
        return *g_preferences;
    // Not made by realInstance, because this store needs a file path that is worked out from
    // folders().
    static std::unique_ptr<JsonFilePreferencesStore> store;
    // The path is fixed at the first call, so setFolders must come before the first use of the
    // real preferences; folders set later do not move the store.
    if (!store) {
        QString folder = folders().applicationSupport();
        // An empty text means the folder cannot be reported; without the fallback the file name
        // would be relative to the current directory.
        if (folder.isEmpty())
            folder = folders().defaultDatabases();
        store = std::make_unique<JsonFilePreferencesStore>(
            QDir(folder).filePath(QStringLiteral("preferences.json")));
    }
    return *store;
}

void Platform::setPreferences(PreferencesStore* preferences) {
    g_preferences = preferences;
}

TimerService& Platform::timers() {
    return g_timers ? *g_timers : realInstance<QtTimerService, TimerService>();
}

void Platform::setTimers(TimerService* timers) {
    g_timers = timers;
}

AppLifecycle& Platform::lifecycle() {
    // Starts as Resumed and lives for the whole run, so one connection to its signal is enough.
    static AppLifecycle lifecycle;
    return lifecycle;
}

SystemTheme& Platform::systemTheme() {
    return g_systemTheme ? *g_systemTheme : realInstance<SystemThemeDetector, SystemTheme>();
}

void Platform::setSystemTheme(SystemTheme* systemTheme) {
    g_systemTheme = systemTheme;
}

AppVersion& Platform::appVersion() {
    return g_appVersion ? *g_appVersion : realInstance<BuildConfigAppVersion, AppVersion>();
}

void Platform::setAppVersion(AppVersion* appVersion) {
    g_appVersion = appVersion;
}

FileLauncher& Platform::fileLauncher() {
    return g_fileLauncher ? *g_fileLauncher : realInstance<SystemFileLauncher, FileLauncher>();
}

void Platform::setFileLauncher(FileLauncher* fileLauncher) {
    g_fileLauncher = fileLauncher;
}

ProcessExit& Platform::processExit() {
    return g_processExit ? *g_processExit : realInstance<SystemProcessExit, ProcessExit>();
}

void Platform::setProcessExit(ProcessExit* processExit) {
    g_processExit = processExit;
}

ProcessLauncher& Platform::processLauncher() {
    return g_processLauncher ? *g_processLauncher : realInstance<SystemProcessLauncher, ProcessLauncher>();
}

void Platform::setProcessLauncher(ProcessLauncher* processLauncher) {
    // Null brings the system launcher back at the next call, as the same instance if it was used
    // before.
    g_processLauncher = processLauncher;
}
