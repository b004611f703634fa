#pragma once

// The operating system's light or dark setting, read when the theme mode "system" is applied.
class SystemTheme {
public:
    virtual ~SystemTheme() = default;
    virtual bool isDark() const = 0;
};
