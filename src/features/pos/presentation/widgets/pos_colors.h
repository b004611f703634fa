#pragma once

#include <QColor>

// The fixed signal colours of the till, the same in both themes: in stock and paid (green), a due
// (amber), the payable total (blue). Errors take the theme's error colour.
namespace PosColors {
inline QColor success() {
    return QColor(0xFF16A34A);
}
inline QColor warning() {
    return QColor(0xFFD97706);
}
inline QColor accent() {
    return QColor(0xFF2563EB);
}
} // namespace PosColors
