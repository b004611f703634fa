// A top-level window's origin and size. The host asks for them in logical pixels (96 DPI); Windows
// creates windows in the physical pixels of the monitor. Portable: no Windows headers.
#pragma once

struct WindowGeometry {
    struct Point {
        int x = 0;
        int y = 0;
    };
    struct Size {
        int width = 0;
        int height = 0;
    };

    Point origin;
    Size size;

    // Scales by dpi / 96; each product is truncated toward zero, as window positions are whole pixels.
    static WindowGeometry ForDpi(Point origin, Size size, unsigned dpi);
};
