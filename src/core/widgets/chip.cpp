/*
 * Dresses a push button as one of two kinds of chip, fixed by the constructor used. A choice chip
 * can be checked and takes its colours from the theme, again after a theme change; an accent chip
 * gets one style sheet for life and reacts to neither mouse nor focus.
 */
#include "core/widgets/chip.h"

#include "core/theme/app_theme.h"
#include "core/widgets/button_text.h"

#include <QEvent>

Chip::Chip(const QString& text, QWidget* parent)
    : QPushButton(ButtonText::literal(text), parent), _choice(true) {
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    applyTheme(AppTheme::of(parent));
}

Chip::Chip(const QString& text, const QColor& accent, QWidget* parent)
    : QPushButton(ButtonText::literal(text), parent), _choice(false) {
    setFocusPolicy(Qt::NoFocus);
    // Presses go to the widget underneath, so a mark does not block clicks on its parent.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 8px;"
                                 " padding: 3px 8px; font-weight: 600; }")
                      .arg(AppTheme::css(accent, 0.12), AppTheme::css(accent)));
}

void Chip::setLabel(const QString& text) {
    setText(ButtonText::literal(text));
}

QString Chip::label() const {
    return ButtonText::shown(text());
}

void Chip::changeEvent(QEvent* event) {
    QPushButton::changeEvent(event);
    // The _choice test protects an accent chip, whose colours applyTheme would replace.
    if (_choice && AppTheme::followsChange(event, _dark))
        applyTheme(AppTheme::current());
}

void Chip::applyTheme(const AppTheme& theme) {
    // Recorded before the style sheet is set, because setting one can send a change event back
    // into changeEvent.
    _dark = theme.isDark();
    using Role = AppTheme::ColorRole;
    // The order of the rules matters: checked follows hover, so a selected chip keeps its fill
    // under the pointer.
    setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 8px;"
                       " padding: 6px 12px; font-weight: 500; }"
                       "QPushButton:hover { background: %4; }"
                       "QPushButton:checked { background: %5; color: %6; border-color: %5; }"
                       "QPushButton:focus { padding: 5px 11px; }")
            .arg(AppTheme::css(theme.color(Role::surface)), AppTheme::css(theme.color(Role::onSurface)),
                 AppTheme::css(theme.color(Role::outline)),
                 AppTheme::css(theme.color(Role::surfaceContainer)),
                 AppTheme::css(theme.color(Role::primaryContainer)),
                 AppTheme::css(theme.color(Role::onPrimaryContainer))) +
        theme.focusRingRule(QStringLiteral("QPushButton")));
}
