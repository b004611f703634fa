/*
 * Reads the light or dark setting afresh on each call, from the registry on Windows and from the
 * environment elsewhere; it keeps no state and announces no change.
 */
#include "core/platform/system_theme_detector.h"

#include <QSettings>
#include <QString>

bool SystemThemeDetector::isDark() const {
#ifdef Q_OS_WIN
    const QSettings personalize(
        QStringLiteral(
            "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize"),
        QSettings::NativeFormat);
    // A missing value means the light default.
    return personalize.value(QStringLiteral("AppsUseLightTheme"), 1).toInt() == 0;
#else
    // An unset GTK_THEME means light, and "Adwaita:DARK" counts as dark too.
    return qEnvironmentVariable("GTK_THEME").endsWith(QStringLiteral(":dark"), Qt::CaseInsensitive);
#endif
}
