#pragma once

// Which theme the root view shows; system follows the operating system's light or dark setting.
enum class ThemeMode { light, dark, system };
