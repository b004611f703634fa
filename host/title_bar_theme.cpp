/*
 * Reads the user's app theme from the registry and hands its inverse to the window through one
 * process-wide, replaceable function pointer.
 */
#include "title_bar_theme.h"

#include <dwmapi.h>

#include <utility>

namespace {
// Missing from the MinGW headers; the value is fixed by Windows 10 20H1 and later.
constexpr DWORD kDwmwaUseImmersiveDarkMode = 20;

constexpr wchar_t kPersonalizeKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
constexpr wchar_t kLightThemeValue[] = L"AppsUseLightTheme";

WindowAttributeSetter& CurrentSetter() {
    static WindowAttributeSetter setter = &DwmSetWindowAttribute;
    return setter;
}
} // namespace

void ApplyTitleBarTheme(HWND window) {
    DWORD light = 0;
    DWORD size = sizeof(light);
    // The type filter makes a value that is not a DWORD fail like a missing one.
    if (RegGetValueW(HKEY_CURRENT_USER, kPersonalizeKey, kLightThemeValue, RRF_RT_REG_DWORD, nullptr, &light,
                     &size) != ERROR_SUCCESS)
        return;
    // The registry says light, the attribute says dark: 0 becomes TRUE, 1 becomes FALSE.
    const BOOL dark = light == 0;
    CurrentSetter()(window, kDwmwaUseImmersiveDarkMode, &dark, sizeof(dark));
}

WindowAttributeSetter SetWindowAttributeSetter(WindowAttributeSetter setter) {
    return std::exchange(CurrentSetter(), setter);
}
