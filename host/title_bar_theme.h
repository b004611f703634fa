// The title bar follows the system's light or dark app setting.
#pragma once

#include <windows.h>

// Sets DWMWA_USE_IMMERSIVE_DARK_MODE from "AppsUseLightTheme"; leaves the window alone when the value
// cannot be read.
void ApplyTitleBarTheme(HWND window);

// The call that sets the attribute (DwmSetWindowAttribute unless replaced). Replacing it returns the
// previous one; tests use it to see the attribute, which wine accepts but never draws.
using WindowAttributeSetter = HRESULT(WINAPI*)(HWND window, DWORD attribute, LPCVOID value, DWORD size);
WindowAttributeSetter SetWindowAttributeSetter(WindowAttributeSetter setter);
