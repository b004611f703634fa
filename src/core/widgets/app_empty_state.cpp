#include "core/widgets/app_empty_state.h"

#include "core/theme/app_theme.h"
#include "core/widgets/app_icons.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
QLabel* centredText(const QString& text, qreal pixelSize, int weight, const QColor& color, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setFont(AppTheme::TextStyle{pixelSize, weight, 0, 0, color}.font());
    label->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::css(color)));
    return label;
}
} // namespace

AppEmptyState::AppEmptyState(const QString& icon, const QString& title, const QString& subtitle, QWidget* parent)
    : QWidget(parent) {
    const QColor text = AppTheme::of(parent).color(AppTheme::ColorRole::onSurface);
    QColor faded = text;
    faded.setAlphaF(0.3f);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 48, 24, 48);
    layout->setSpacing(8);
    layout->addStretch();
    layout->addWidget(AppIcons::label(icon, 48, faded, this), 0, Qt::AlignHCenter);
    layout->addSpacing(8);
    layout->addWidget(centredText(title, 16, 600, QColor(text.red(), text.green(), text.blue(), 178), this));
    layout->addWidget(centredText(subtitle, 12, 400, QColor(text.red(), text.green(), text.blue(), 128), this));
    layout->addStretch();
}
