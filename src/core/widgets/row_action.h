#pragma once

#include "core/models/cell_tone.h"

#include <QList>
#include <QRect>
#include <QString>

class AppTheme;
class QFont;
class QPainter;
class QPoint;

// One action drawn on every row or card (edit, add batch, deactivate, ...): `key` names it in the
// signal, `icon` is a Material icon name, `tip` its tooltip and accessible name. An icon by default; a
// labelled face shows the tip beside the icon, as a button outlined or filled in the tone.
struct RowAction {
    enum class Face { icon, outlined, filled };
    QString key;
    QString icon;
    QString tip;
    CellTone tone = CellTone::muted;
    Face face = Face::icon;
};

// How a row of action icons is laid out, drawn and hit: 32-pixel round buttons, 4 pixels apart.
class RowActionStrip {
public:
    static constexpr int buttonSize = 32;
    static constexpr int gap = 4;

    // The width that `count` buttons take, with 8 pixels on either side (the actions column's width).
    static int widthFor(int count);
    // The buttons' squares for `count` actions inside `area`, aligned as given (left, right or centred).
    static QList<QRect> rects(const QRect& area, int count, Qt::Alignment alignment);
    // The same for `actions`, a labelled one as wide as its label needs.
    static QList<QRect> rects(const QRect& area, const QList<RowAction>& actions, Qt::Alignment alignment);
    static int widthOf(const RowAction& action);
    // Draws the actions; the one under `hover` (in the painter's coordinates) gets a round backdrop.
    static void paint(QPainter* painter, const QList<RowAction>& actions, const QList<QRect>& rects,
                      const QPoint& hover, const AppTheme& theme);
    // The index of the action whose square holds `point`, or -1.
    static int hit(const QList<QRect>& rects, const QPoint& point);

private:
    static constexpr int labelPadding = 12;
    static constexpr int labelGap = 6;
    static constexpr int glyphSize = 18;
    static QFont labelFont();
    static void paintLabelled(QPainter* painter, const RowAction& action, const QRect& rect, bool hovered,
                              const AppTheme& theme);
};
