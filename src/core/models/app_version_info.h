#pragma once

#include <QString>

// The running program's version as the update check reports it: its own, or the release recorded as
// installed when that one is newer.
struct AppVersionInfo {
    QString buildNumber;
    qint64 versionCode = 0;
    QString versionName;
};
