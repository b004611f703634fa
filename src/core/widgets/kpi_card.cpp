#include "core/widgets/kpi_card.h"

#include "core/theme/app_theme.h"
#include "core/widgets/app_icons.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/fit_text_label.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

KpiCard::KpiCard(const QString& title, const QString& value, const QString& icon, const QColor& color,
                 const QString& subtitle, QWidget* parent)
    : QFrame(parent), _shadow(new QGraphicsDropShadowEffect(this)), _title(new ElidedLabel(title, this)),
      _value(new FitTextLabel(value, this)) {
    setObjectName(QStringLiteral("kpiCard"));
    _shadow->setBlurRadius(10);
    _shadow->setOffset(0, 2);
    setGraphicsEffect(_shadow);

    _title->setFont(AppTheme::TextStyle{12, 700, 0, 0, color}.font());
    _title->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::css(color)));
    auto* header = new QHBoxLayout;
    header->setSpacing(6);
    header->addWidget(AppIcons::label(icon, 20, color, this));
    header->addWidget(_title, 1);

    _value->setFont(AppTheme::TextStyle{18, 700, 0, 0, {}}.font());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(6);
    layout->addLayout(header);
    layout->addWidget(_value);
    if (!subtitle.isEmpty()) {
        _subtitle = new QLabel(subtitle, this);
        _subtitle->setTextFormat(Qt::PlainText);
        _subtitle->setFont(AppTheme::TextStyle{10, 400, 0, 0, {}}.font());
        layout->addWidget(_subtitle);
    }
    layout->addStretch();
    applyTheme(AppTheme::of(parent));
}

void KpiCard::changeEvent(QEvent* event) {
    QFrame::changeEvent(event);
    if (AppTheme::followsChange(event, _dark))
        applyTheme(AppTheme::current());
}

void KpiCard::applyTheme(const AppTheme& theme) {
    _dark = theme.isDark();
    setStyleSheet(QStringLiteral("#kpiCard { background: %1; border: 1px solid %2; border-radius: 10px; }")
                      .arg(AppTheme::css(theme.color(AppTheme::ColorRole::surface)),
                           AppTheme::css(theme.color(AppTheme::ColorRole::outline))));
    _shadow->setColor(QColor(0, 0, 0, theme.isDark() ? 60 : 18));
    _value->setColor(theme.color(AppTheme::ColorRole::onSurface));
    if (_subtitle) {
        _subtitle->setStyleSheet(
            QStringLiteral("color: %1;")
                .arg(AppTheme::css(theme.textStyle(AppTheme::TextRole::bodySmall).color)));
    }
}
