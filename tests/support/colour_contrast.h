#pragma once

class QColor;

// The contrast ratio of two colours (1 to 21), from their relative luminance, as the accessibility
// guidelines measure it: text wants 4.5, a control's parts against what is around them 3.
double contrastRatio(const QColor& a, const QColor& b);
