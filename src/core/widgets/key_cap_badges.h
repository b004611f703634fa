#pragma once

#include <QStringList>

class AppTheme;
class QPainter;
class QRect;

// A key combination drawn as key caps ("Ctrl" "+" "Shift" "+" "P"): bold monospace texts in rounded
// boxes with a deeper bottom edge, a "+" between neighbours. Painted, for rows of a list view.
class KeyCapBadges {
public:
    // The width the caps take.
    static int width(const QStringList& caps);
    // Draws the caps right-aligned and centred vertically in `area`.
    static void paint(QPainter* painter, const QRect& area, const QStringList& caps, const AppTheme& theme);
};
