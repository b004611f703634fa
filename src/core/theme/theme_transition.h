#pragma once

class QWidget;

// The animated change between the light and the dark theme: a picture of the window as it was
// drawn lies over it and fades out while the window below already shows the new theme.
class ThemeTransition {
public:
    static constexpr int durationMs = 200;

    // Call just before the new theme is applied; does nothing for a window that is not shown.
    static void start(QWidget* window);
};
