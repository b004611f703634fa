/*
 * Measures, places, draws and hit-tests a strip of action buttons that exist only as rectangles,
 * with no widgets behind them. rects() turns an area and its actions into one rectangle per
 * action, and both paint() and hit() work from such a list, so what is drawn and what is hit agree
 * as long as callers hand both the same list. Labels are measured and drawn in the same font, and
 * icons come from one cache shared by all strips.
 */
#include "core/widgets/row_action.h"

#include "core/theme/app_theme.h"
#include "core/widgets/app_icons.h"

#include <QFontMetrics>
#include <QHash>
#include <QPainter>

namespace {
// Rows repaint often; each glyph is drawn into a picture once per colour and size.
QIcon cachedIcon(const QString& name, const QColor& color, int size) {
    // Entries are never removed. The full ARGB value is part of the key, so a theme with other
    // colours gets icons of its own and no stale ones.
    static QHash<QString, QIcon> icons;
    const QString key = QStringLiteral("%1/%2/%3").arg(name).arg(color.rgba()).arg(size);
    auto it = icons.find(key);
    if (it == icons.end())
        it = icons.insert(key, AppIcons::icon(name, color, size));
    return *it;
}
} // namespace

int RowActionStrip::widthFor(int count) {
    // Three buttons take 3 * 32 + 2 * 4 + 16 = 120 pixels; qMax leaves a count of 0 with just the
    // 16 pixels of side margin.
    return count * buttonSize + qMax(0, count - 1) * gap + 16;
}

QList<QRect> RowActionStrip::rects(const QRect& area, int count, Qt::Alignment alignment) {
    // Default-made actions have the icon face, so each measures buttonSize; a negative count gives
    // an empty list.
    return rects(area, QList<RowAction>(qMax(0, count)), alignment);
}

int RowActionStrip::widthOf(const RowAction& action) {
    if (action.face == RowAction::Face::icon)
        return buttonSize;
    // A label 60 pixels wide gives 12 + 18 + 6 + 60 + 12 + 2 = 110. paintLabelled() uses the same
    // paddings, so the last 2 pixels are slack for the text.
    return labelPadding + glyphSize + labelGap + QFontMetrics(labelFont()).horizontalAdvance(action.tip) +
           labelPadding + 2;
}

QList<QRect> RowActionStrip::rects(const QRect& area, const QList<RowAction>& actions,
                                   Qt::Alignment alignment) {
    int width = qMax(0, int(actions.size()) - 1) * gap;
    for (const RowAction& action : actions)
        width += widthOf(action);
    int left = area.left() + 8;
    // QRect::right() is the last pixel inside, hence the + 1. Two icons (68 wide) in an area
    // covering 0 to 199 start at 199 - 8 - 68 + 1 = 124 and end at 191, which leaves 8 pixels
    // free.
    if (alignment & Qt::AlignRight)
        left = area.right() - 8 - width + 1;
    else if (alignment & Qt::AlignHCenter)
        left = area.left() + (area.width() - width) / 2;
    const int top = area.top() + (area.height() - buttonSize) / 2;
    QList<QRect> result;
    for (const RowAction& action : actions) {
        result.append(QRect(left, top, widthOf(action), buttonSize));
        left += widthOf(action) + gap;
    }
    return result;
}

void RowActionStrip::paint(QPainter* painter, const QList<RowAction>& actions, const QList<QRect>& rects,
                           const QPoint& hover, const AppTheme& theme) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Stops at the shorter list, so an action without a rectangle is not drawn.
    for (int i = 0; i < actions.size() && i < rects.size(); ++i) {
        const QColor color = theme.toneColor(actions.at(i).tone);
        if (actions.at(i).face != RowAction::Face::icon) {
            paintLabelled(painter, actions.at(i), rects.at(i), rects.at(i).contains(hover), theme);
            continue;
        }
        if (rects.at(i).contains(hover)) {
            QColor backdrop = color;
            backdrop.setAlphaF(0.12f);
            painter->setPen(Qt::NoPen);
            painter->setBrush(backdrop);
            painter->drawEllipse(rects.at(i));
        }
        // Seven pixels off each side of a 32-pixel button leave an 18-pixel glyph, the size a
        // labelled face uses too.
        const QRect glyph = rects.at(i).adjusted(7, 7, -7, -7);
        cachedIcon(actions.at(i).icon, color, glyph.width()).paint(painter, glyph);
    }
    painter->restore();
}

QFont RowActionStrip::labelFont() {
    return AppTheme::current().textStyle(AppTheme::TextRole::labelLarge).font();
}

void RowActionStrip::paintLabelled(QPainter* painter, const RowAction& action, const QRect& rect,
                                   bool hovered, const AppTheme& theme) {
    const bool filled = action.face == RowAction::Face::filled;
    // A filled primary face is a filled button: the primary with white text, in both themes.
    const bool primaryFill = filled && action.tone == CellTone::primary;
    const QColor color =
        primaryFill ? theme.color(AppTheme::ColorRole::primary) : theme.toneColor(action.tone);
    QColor fill = filled ? color : Qt::transparent;
    if (hovered) {
        if (filled)
            fill = color.lighter(112);
        else
            fill.setRgbF(color.redF(), color.greenF(), color.blueF(), 0.12f);
    }
    // The dark theme's other tones are light: their filled face takes the dark surface's colour for its
    // label.
    const QColor ink = !filled                          ? color
                       : theme.isDark() && !primaryFill ? theme.color(AppTheme::ColorRole::surface)
                                                        : theme.color(AppTheme::ColorRole::onPrimary);
    painter->setPen(filled ? Qt::NoPen : QPen(color, 1));
    painter->setBrush(fill);
    // The half-pixel inset centres the 1-pixel outline on whole pixels, so antialiasing does not
    // blur it and it stays inside the rectangle.
    painter->drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    const QRect glyph(rect.left() + labelPadding, rect.top() + (rect.height() - glyphSize) / 2, glyphSize,
                      glyphSize);
    cachedIcon(action.icon, ink, glyphSize).paint(painter, glyph);
    painter->setPen(ink);
    painter->setFont(labelFont());
    painter->drawText(rect.adjusted(labelPadding + glyphSize + labelGap, 0, -labelPadding, 0),
                      Qt::AlignLeft | Qt::AlignVCenter, action.tip);
}

int RowActionStrip::hit(const QList<QRect>& rects, const QPoint& point) {
    for (int i = 0; i < rects.size(); ++i) {
        if (rects.at(i).contains(point))
            return i;
    }
    return -1;
}
