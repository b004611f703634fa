#pragma once

#include "core/platform/system_theme.h"

// The operating system's light or dark setting as a test sets it (light until told otherwise).
class FakeSystemTheme : public SystemTheme {
public:
    bool isDark() const override { return _dark; }
    void setDark(bool dark) { _dark = dark; }

private:
    bool _dark = false;
};
