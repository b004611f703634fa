/*
 * Renders a glyph into a pixmap on demand and keeps the result in the application-wide
 * QPixmapCache. Painting goes through the same pixmap call, which looks the colour up anew each
 * time, so a change of theme leads to another cache entry.
 */
#include "core/widgets/theme_icon_engine.h"

#include "core/widgets/app_icons.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>

ThemeIconEngine::ThemeIconEngine(QString glyph, AppTheme::ColorRole role)
    : _glyph(std::move(glyph)), _role(role) {}

void ThemeIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) {
    // Drawn at device pixels to stay sharp: a 24x24 rect at ratio 2 asks for 48x48 and is fitted
    // back into the rect.
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    painter->drawPixmap(rect, pixmap(rect.size() * ratio, mode, state));
}

QPixmap ThemeIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) {
    Q_UNUSED(state);
    QColor color = AppTheme::current().color(_role);
    if (mode == QIcon::Disabled)
        color.setAlphaF(0.38f);
    // The colour in the key, alpha included, stands for theme, role and disabled state together,
    // so none of them needs a part of its own.
    const QString key = QStringLiteral("theme_icon:%1:%2:%3x%4")
                            .arg(_glyph)
                            .arg(color.rgba(), 8, 16, QLatin1Char('0'))
                            .arg(size.width())
                            .arg(size.height());
    QPixmap drawn;
    if (QPixmapCache::find(key, &drawn))
        return drawn;
    drawn = QPixmap(size);
    drawn.fill(Qt::transparent);
    QPainter painter(&drawn);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(AppIcons::font(qMin(size.width(), size.height())));
    painter.setPen(color);
    painter.drawText(drawn.rect(), Qt::AlignCenter, _glyph);
    // Painting ends before the pixmap is shared with the cache.
    painter.end();
    QPixmapCache::insert(key, drawn);
    return drawn;
}

QIconEngine* ThemeIconEngine::clone() const {
    return new ThemeIconEngine(_glyph, _role);
}
