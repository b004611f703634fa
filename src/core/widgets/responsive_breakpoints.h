#pragma once

class QWidget;

// The one width rule of the layouts: a window narrower than 600 logical pixels is a phone.
class ResponsiveBreakpoints {
public:
    static constexpr int phoneWidth = 600;

    static bool isPhoneWidth(int windowWidth) { return windowWidth < phoneWidth; }
    // Judged by the width of the window that shows `context`; for a dialog, of the window it was
    // opened over (a 480-pixel dialog on a desktop is no phone).
    static bool isPhone(const QWidget* context);
};
