/*
 * Checks the scaling of a window's origin and size from logical pixels to a monitor's DPI, first
 * over a table of common DPI values, then with numbers that do not scale evenly.
 */
#include <gtest/gtest.h>

#include "window_geometry.h"

namespace {
struct DpiCase {
    unsigned dpi;
    WindowGeometry expected;
};

// The program opens at (10, 10) with 1280 x 720 logical pixels.
TEST(WindowGeometry, ScalesTheProgramWindowToTheMonitorDpi) {
    // Each value is multiplied by dpi / 96. At 120 that is 1.25, so 10 becomes 12.5 and is cut to
    // 12, while 1280 becomes exactly 1600.
    const DpiCase cases[] = {
        {96, {{10, 10}, {1280, 720}}},
        {120, {{12, 12}, {1600, 900}}},
        {144, {{15, 15}, {1920, 1080}}},
        {192, {{20, 20}, {2560, 1440}}},
    };
    for (const DpiCase& c : cases) {
        const WindowGeometry scaled = WindowGeometry::ForDpi({10, 10}, {1280, 720}, c.dpi);
        EXPECT_EQ(scaled.origin.x, c.expected.origin.x) << c.dpi;
        EXPECT_EQ(scaled.origin.y, c.expected.origin.y) << c.dpi;
        EXPECT_EQ(scaled.size.width, c.expected.size.width) << c.dpi;
        EXPECT_EQ(scaled.size.height, c.expected.size.height) << c.dpi;
    }
}

TEST(WindowGeometry, TruncatesFractionalPixelsTowardZero) {
    // 120 DPI is a scale of 1.25: 11 -> 13.75, 7 -> 8.75, -3 -> -3.75.
    const WindowGeometry scaled = WindowGeometry::ForDpi({11, -3}, {7, 1}, 120);
    EXPECT_EQ(scaled.origin.x, 13);
    // Rounding down would give -4 here.
    EXPECT_EQ(scaled.origin.y, -3);
    EXPECT_EQ(scaled.size.width, 8);
    EXPECT_EQ(scaled.size.height, 1);
}
} // namespace
