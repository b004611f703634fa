/*
 * Builds a column of icon, title and hint, held in the middle by a stretch above and below. The
 * constructor lays out the three labels and leaves their colours to applyTheme, which changeEvent
 * runs again when the theme changes. The texts live only in the labels, so the getters read back
 * what the labels hold.
 */
#include "core/widgets/app_empty_state.h"

#include "core/theme/app_theme.h"
#include "core/widgets/app_icons.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {
QLabel* centredText(const QString& text, qreal pixelSize, int weight, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setFont(AppTheme::TextStyle{pixelSize, weight, 0, 0, {}}.font());
    return label;
}

QString textColor(const QColor& color, qreal opacity) {
    return QStringLiteral("color: %1; background: transparent;").arg(AppTheme::css(color, opacity));
}
} // namespace

AppEmptyState::AppEmptyState(const QString& icon, const QString& title, const QString& subtitle,
                             QWidget* parent)
    : QWidget(parent), _icon(AppIcons::label(icon, 48, Qt::transparent, this)),
      _title(centredText(title, 16, 600, this)), _subtitle(centredText(subtitle, 12, 400, this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 48, 24, 48);
    layout->setSpacing(8);
    layout->addStretch();
    layout->addWidget(_icon, 0, Qt::AlignHCenter);
    layout->addSpacing(8);
    layout->addWidget(_title);
    layout->addWidget(_subtitle);
    layout->addStretch();
    // The icon was made transparent; this call gives all three labels their first real colours.
    applyTheme(AppTheme::of(parent));
}

void AppEmptyState::setTexts(const QString& title, const QString& subtitle) {
    _title->setText(title);
    _subtitle->setText(subtitle);
    // A hidden label takes no room in the layout, so an empty hint leaves no gap under the title.
    _subtitle->setVisible(!subtitle.isEmpty());
}

QString AppEmptyState::title() const {
    return _title->text();
}

QString AppEmptyState::subtitle() const {
    return _subtitle->text();
}

void AppEmptyState::setIcon(const QString& icon) {
    // The icon font draws a name as one glyph, so a new icon is only a new text.
    _icon->setText(icon);
}

QString AppEmptyState::icon() const {
    return _icon->text();
}

void AppEmptyState::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (AppTheme::followsChange(event, _dark))
        applyTheme(AppTheme::current());
}

void AppEmptyState::applyTheme(const AppTheme& theme) {
    // changeEvent passes this to followsChange, so it must match the colours last applied.
    _dark = theme.isDark();
    const QColor text = theme.color(AppTheme::ColorRole::onSurface);
    _icon->setStyleSheet(textColor(text, 0.3));
    _title->setStyleSheet(textColor(text, 0.7));
    _subtitle->setStyleSheet(textColor(text, 0.5));
}
