/*
 * Converts logical to physical pixels: at 120 DPI the scale is 1.25, so 1280 becomes 1600 and 10
 * becomes 12.
 */
#include "window_geometry.h"

namespace {
int Scale(int logical, double scale) {
    return static_cast<int>(logical * scale);
}
} // namespace

WindowGeometry WindowGeometry::ForDpi(Point origin, Size size, unsigned dpi) {
    const double scale = dpi / 96.0;
    return WindowGeometry{{Scale(origin.x, scale), Scale(origin.y, scale)},
                          {Scale(size.width, scale), Scale(size.height, scale)}};
}
