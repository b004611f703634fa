#pragma once

#include "core/theme/app_theme.h"

#include <QIconEngine>

// Draws one glyph of the icon font in a colour role of the theme in force when it is drawn, so an icon
// made once (a back arrow, a close button) reads on the light and on the dark page alike, also on a
// page that stays shown while the theme changes. Disabled, it is drawn faint, as disabled text is.
class ThemeIconEngine : public QIconEngine {
public:
    ThemeIconEngine(QString glyph, AppTheme::ColorRole role);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QIconEngine* clone() const override;

private:
    QString _glyph;
    AppTheme::ColorRole _role;
};
