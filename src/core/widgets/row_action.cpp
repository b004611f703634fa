#include "core/widgets/row_action.h"

#include "core/theme/app_theme.h"
#include "core/widgets/app_icons.h"

#include <QHash>
#include <QPainter>

namespace {
// Rows repaint often; each glyph is drawn into a picture once per colour and size.
QIcon cachedIcon(const QString& name, const QColor& color, int size) {
    static QHash<QString, QIcon> icons;
    const QString key = QStringLiteral("%1/%2/%3").arg(name).arg(color.rgba()).arg(size);
    auto it = icons.find(key);
    if (it == icons.end())
        it = icons.insert(key, AppIcons::icon(name, color, size));
    return *it;
}
} // namespace

int RowActionStrip::widthFor(int count) {
    return count * buttonSize + qMax(0, count - 1) * gap + 16;
}

QList<QRect> RowActionStrip::rects(const QRect& area, int count, Qt::Alignment alignment) {
    const int width = count * buttonSize + qMax(0, count - 1) * gap;
    int left = area.left() + 8;
    if (alignment & Qt::AlignRight)
        left = area.right() - 8 - width + 1;
    else if (alignment & Qt::AlignHCenter)
        left = area.left() + (area.width() - width) / 2;
    const int top = area.top() + (area.height() - buttonSize) / 2;
    QList<QRect> result;
    for (int i = 0; i < count; ++i)
        result.append(QRect(left + i * (buttonSize + gap), top, buttonSize, buttonSize));
    return result;
}

void RowActionStrip::paint(QPainter* painter, const QList<RowAction>& actions, const QList<QRect>& rects,
                           const QPoint& hover, const AppTheme& theme) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < actions.size() && i < rects.size(); ++i) {
        const QColor color = theme.toneColor(actions.at(i).tone);
        if (rects.at(i).contains(hover)) {
            QColor backdrop = color;
            backdrop.setAlphaF(0.12f);
            painter->setPen(Qt::NoPen);
            painter->setBrush(backdrop);
            painter->drawEllipse(rects.at(i));
        }
        const QRect glyph = rects.at(i).adjusted(7, 7, -7, -7);
        cachedIcon(actions.at(i).icon, color, glyph.width()).paint(painter, glyph);
    }
    painter->restore();
}

int RowActionStrip::hit(const QList<QRect>& rects, const QPoint& point) {
    for (int i = 0; i < rects.size(); ++i) {
        if (rects.at(i).contains(point))
            return i;
    }
    return -1;
}
