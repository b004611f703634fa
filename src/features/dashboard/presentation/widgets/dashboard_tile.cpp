/*
 * Builds one card from a tinted icon badge, a title and a value, and restyles it when the theme
 * changes. The constructor creates everything that does not depend on light or dark mode, then
 * applyTheme sets the colours and the title font. changeEvent repeats that last step while the
 * tile lives.
 */
#include "features/dashboard/presentation/widgets/dashboard_tile.h"

#include "core/theme/app_theme.h"
#include "core/widgets/app_icons.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/fit_text_label.h"

#include <QLabel>
#include <QVBoxLayout>

DashboardTile::DashboardTile(const QString& title, const QString& value, const QString& icon,
                             const QColor& accent, QWidget* parent)
    : QFrame(parent) {
    setProperty("card", true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(6);

    auto* badge = new QFrame(this);
    badge->setFixedSize(36, 36);
    badge->setStyleSheet(
        QStringLiteral("background: %1; border: none; border-radius: 8px;").arg(AppTheme::css(accent, 0.14)));
    auto* badgeLayout = new QVBoxLayout(badge);
    badgeLayout->setContentsMargins(0, 0, 0, 0);
    badgeLayout->addWidget(AppIcons::label(icon, 20, accent, badge), 0, Qt::AlignCenter);
    layout->addWidget(badge);
    // The stretch takes the spare height, which keeps the badge at the top and the title and value
    // at the bottom.
    layout->addStretch();

    _title = new ElidedLabel(title, this);
    layout->addWidget(_title);

    _value = new FitTextLabel(value, this);
    _value->setFont(AppTheme::TextStyle{24, 700, -0.4, 0, {}}.font());
    layout->addWidget(_value);
    // Has to come last, because applyTheme uses both _title and _value.
    applyTheme(AppTheme::of(parent));
}

void DashboardTile::applyTheme(const AppTheme& theme) {
    // Remembers the mode the tile was last styled for, which changeEvent compares against.
    _dark = theme.isDark();
    _title->setFont(theme.textStyle(AppTheme::TextRole::labelMedium).font());
    _title->setStyleSheet(QStringLiteral("color: %1; background: transparent; border: none;")
                              .arg(AppTheme::css(theme.color(AppTheme::ColorRole::secondary))));
    _value->setColor(theme.color(AppTheme::ColorRole::onSurface));
}

void DashboardTile::changeEvent(QEvent* event) {
    QFrame::changeEvent(event);
    if (AppTheme::followsChange(event, _dark))
        applyTheme(AppTheme::current());
}

QString DashboardTile::title() const {
    return _title->fullText();
}

QString DashboardTile::value() const {
    return _value->text();
}

void DashboardTile::setValue(const QString& value) {
    _value->setText(value);
}
