#pragma once

#include <QColor>

class QImage;

// The contrast ratio of two colours (1 to 21), from their relative luminance, as the accessibility
// guidelines measure it: text wants 4.5, a control's parts against what is around them 3.
double contrastRatio(const QColor& a, const QColor& b);

// The colour most of `picture` is painted in and the one farthest in contrast from it: the ground and
// the ink of a glyph or a line of text.
struct InkOnGround {
    QColor ground;
    QColor ink;
};
InkOnGround inkOnGround(const QImage& picture);
