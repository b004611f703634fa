#pragma once

#include "core/platform/system_theme.h"

// Windows: the per-user "AppsUseLightTheme" value of the personalisation settings (0 means dark).
// Elsewhere there is no setting that Qt 6.4 reports without the GUI module, so the GTK convention
// stands in: a GTK_THEME ending in ":dark" (for example "Adwaita:dark") means dark.
class SystemThemeDetector : public SystemTheme {
public:
    bool isDark() const override;
};
