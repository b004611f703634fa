/*
 * Measures and paints a row of key caps. Both paths take their font from capFont and their box
 * widths from capWidth, so the width a caller reserves is the width paint fills. Nothing is kept
 * between calls.
 */
#include "core/widgets/key_cap_badges.h"

#include "core/theme/app_theme.h"

#include <QFontDatabase>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kHeight = 26;
constexpr int kPadding = 8;
constexpr int kPlusWidth = 16;

QFont capFont() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(12);
    font.setBold(true);
    return font;
}

// At least as wide as it is high, so a single letter gets a square cap: a text 7 wide needs 7 + 16
// = 23 and gets 26, one 30 wide gets 46.
int capWidth(const QFontMetrics& metrics, const QString& cap) {
    return std::max(kHeight, metrics.horizontalAdvance(cap) + 2 * kPadding);
}
} // namespace

int KeyCapBadges::width(const QStringList& caps) {
    const QFontMetrics metrics(capFont());
    int total = 0;
    for (const QString& cap : caps)
        total += capWidth(metrics, cap);
    // Three caps have two gaps, 32 in all; the max keeps an empty list at 0 instead of -16.
    return total + std::max(0, static_cast<int>(caps.size()) - 1) * kPlusWidth;
}

void KeyCapBadges::paint(QPainter* painter, const QRect& area, const QStringList& caps,
                         const AppTheme& theme) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QFont font = capFont();
    const QFontMetrics metrics(font);
    painter->setFont(font);
    const QColor face = theme.color(AppTheme::ColorRole::surfaceContainerHigh);
    const QColor edge = theme.color(AppTheme::ColorRole::outline);
    const QColor text = theme.color(AppTheme::ColorRole::onSurface);
    // QRect::right() is the last pixel inside, hence the + 1: in an area from 0 to 199, caps 80
    // wide start at 120 and end on 199.
    int x = area.right() - width(caps) + 1;
    const int y = area.top() + (area.height() - kHeight) / 2;
    for (int i = 0; i < caps.size(); ++i) {
        if (i > 0) {
            painter->setPen(theme.color(AppTheme::ColorRole::secondary));
            painter->drawText(QRect(x, y, kPlusWidth, kHeight), Qt::AlignCenter, QStringLiteral("+"));
            x += kPlusWidth;
        }
        const int w = capWidth(metrics, caps.at(i));
        // The half-pixel shift and the size one less centre the outline on whole pixels, so
        // antialiasing does not blur it over two.
        const QRectF box(x + 0.5, y + 0.5, w - 1, kHeight - 1);
        QPainterPath path;
        path.addRoundedRect(box, 6, 6);
        // The whole box is filled in the edge colour first; the face, two pixels shorter, then
        // covers all but the strip at the bottom.
        painter->fillPath(path, edge);
        QPainterPath top;
        top.addRoundedRect(box.adjusted(0, 0, 0, -2), 6, 6);
        painter->fillPath(top, face);
        painter->setPen(edge);
        painter->drawPath(path);
        painter->setPen(text);
        painter->drawText(QRect(x, y, w, kHeight - 2), Qt::AlignCenter, caps.at(i));
        x += w;
    }
    painter->restore();
}
