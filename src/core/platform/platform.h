#pragma once

class Clock;
class RandomSource;
class Folders;
class PreferencesStore;
class TimerService;
class AppLifecycle;
class SystemTheme;
class AppVersion;
class FileLauncher;
class ProcessExit;
class ProcessLauncher;

// The one place the seams are reached from. Each accessor returns the real implementation unless a
// test has installed a replacement with the matching setter (nullptr restores the real one). The
// replacement stays owned by the caller.
class Platform {
public:
    static Clock& clock();
    static void setClock(Clock* clock);

    static RandomSource& random();
    static void setRandom(RandomSource* random);

    static Folders& folders();
    static void setFolders(Folders* folders);

    // The real store lives in the application-support folder and is created on first use.
    static PreferencesStore& preferences();
    static void setPreferences(PreferencesStore* preferences);

    static TimerService& timers();
    static void setTimers(TimerService* timers);

    // One life-cycle object for the run; tests and the window system drive its state.
    static AppLifecycle& lifecycle();

    static SystemTheme& systemTheme();
    static void setSystemTheme(SystemTheme* systemTheme);

    static AppVersion& appVersion();
    static void setAppVersion(AppVersion* appVersion);

    static FileLauncher& fileLauncher();
    static void setFileLauncher(FileLauncher* fileLauncher);

    static ProcessExit& processExit();
    static void setProcessExit(ProcessExit* processExit);

    static ProcessLauncher& processLauncher();
    static void setProcessLauncher(ProcessLauncher* processLauncher);
};
