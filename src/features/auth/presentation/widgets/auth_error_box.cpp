/*
 * Builds a tinted row of icon and wrapping text that stays out of sight until setMessage gives it
 * something to show.
 */
#include "features/auth/presentation/widgets/auth_error_box.h"

#include "core/theme/app_theme.h"
#include "core/widgets/app_icons.h"

#include <QHBoxLayout>
#include <QLabel>

AuthErrorBox::AuthErrorBox(QWidget* parent) : QFrame(parent) {
    const AppTheme theme = AppTheme::of(parent);
    const QColor error = theme.color(AppTheme::ColorRole::error);
    // It takes the keyboard where it reports what the user pressed from far below it, and wears the ring.
    setStyleSheet(QStringLiteral("AuthErrorBox { background: %1; border: 1px solid %2; border-radius: 8px; }"
                                 "AuthErrorBox:focus { border: 2px solid %3; }")
                      .arg(AppTheme::css(error, 0.08), AppTheme::css(error, 0.4),
                           AppTheme::css(theme.focusRingColor())));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->addWidget(AppIcons::label(QStringLiteral("error_outline"), 20, error, this), 0, Qt::AlignTop);
    _text = new QLabel(this);
    // A message that contains markup appears as typed instead of being rendered by the label.
    _text->setTextFormat(Qt::PlainText);
    _text->setWordWrap(true);
    _text->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::css(error)));
    row->addWidget(_text, 1);
    // No message exists yet, and an explicit hide keeps the box hidden when its parent is shown.
    hide();
}

void AuthErrorBox::setMessage(const std::optional<QString>& message) {
    _text->setText(message.value_or(QString()));
    setAccessibleName(_text->text());
    // An empty text hides the box just as nullopt does, so no bare frame with an icon is left.
    setVisible(message.has_value() && !message->isEmpty());
}

QString AuthErrorBox::message() const {
    return _text->text();
}
