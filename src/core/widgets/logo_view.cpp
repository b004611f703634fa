/*
 * Shows the logo picture scaled to a height, or styled text when the picture is null. load() does
 * both and runs at construction and again when changeEvent() sees a theme change, so each branch
 * undoes what the other may have left behind.
 */
#include "core/widgets/logo_view.h"

#include "core/theme/app_theme.h"
#include "core/widgets/app_assets.h"

#include <QEvent>
#include <QPixmap>

LogoView::LogoView(const QWidget* context, int height, QWidget* parent) : QLabel(parent), _height(height) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignCenter);
    load(context);
}

void LogoView::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    // The context given at construction is not kept, so a reload passes null.
    if (AppTheme::followsChange(event, _dark))
        load(nullptr);
}

void LogoView::load(const QWidget* context) {
    // Recorded before the styling below, whose font and style sheet calls raise change events that
    // re-enter changeEvent() and are compared with _dark.
    _dark = AppTheme::of(context).isDark();
    const QPixmap picture(AppAssets::logo(context));
    _fallback = picture.isNull();
    if (!_fallback) {
        // Drops the colour rule of an earlier fall-back.
        setStyleSheet(QString());
        setPixmap(picture.scaledToHeight(_height, Qt::SmoothTransformation));
        setFixedSize(pixmap().size());
        return;
    }
    // Releases the fixed size an earlier picture set; otherwise the text would be held to that
    // picture's box.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setText(QStringLiteral("TEMBRO"));
    QFont bold = font();
    // Half the height, 20 pixels for 40, and at least 1 because a font's pixel size must be above
    // zero.
    bold.setPixelSize(qMax(1, _height / 2));
    bold.setWeight(QFont::Bold);
    setFont(bold);
    setStyleSheet(QStringLiteral("color: %1; background: transparent;")
                      .arg(AppTheme::css(AppTheme::of(context).color(AppTheme::ColorRole::primaryText))));
}
