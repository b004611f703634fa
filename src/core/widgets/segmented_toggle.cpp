#include "core/widgets/segmented_toggle.h"

#include "core/theme/app_theme.h"
#include "core/widgets/button_text.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPushButton>

SegmentedToggle::SegmentedToggle(const QStringList& labels, QWidget* parent)
    : QWidget(parent), _labels(labels) {
    setObjectName(QStringLiteral("segmented_toggle"));
    setAttribute(Qt::WA_StyledBackground);
    setFixedHeight(40);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(3, 3, 3, 3);
    row->setSpacing(3);
    for (int i = 0; i < labels.size(); ++i) {
        auto* button = new QPushButton(ButtonText::literal(labels[i]), this);
        button->setCheckable(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
        button->setToolTip(labels[i].toHtmlEscaped());
        connect(button, &QPushButton::clicked, this, [this, i] {
            // The owner decides what is current: undo the button's own toggle.
            setCurrentIndex(_current);
            emit indexPressed(i);
        });
        row->addWidget(button, 1);
        _buttons.append(button);
    }
    shareWidth();
    applyTheme(AppTheme::of(parent));
}

void SegmentedToggle::setLabel(int index, const QString& label) {
    if (index < 0 || index >= _labels.size())
        return;
    _labels[index] = label;
    _buttons[index]->setToolTip(label.toHtmlEscaped());
    shareWidth();
    elideLabels();
}

// Each segment's share of the width follows its label's, so a long label is not cut while a short
// one beside it has room to spare.
void SegmentedToggle::shareWidth() {
    auto* row = static_cast<QHBoxLayout*>(layout());
    for (int i = 0; i < _buttons.size(); ++i) {
        QFont bold = _buttons[i]->font();
        bold.setBold(true);
        row->setStretch(i, QFontMetrics(bold).horizontalAdvance(_labels[i]) + 16);
    }
}

void SegmentedToggle::setCurrentIndex(int index) {
    _current = index;
    for (int i = 0; i < _buttons.size(); ++i)
        _buttons[i]->setChecked(i == index);
}

void SegmentedToggle::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (AppTheme::followsChange(event, _dark))
        applyTheme(AppTheme::current());
}

void SegmentedToggle::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    elideLabels();
}

void SegmentedToggle::elideLabels() {
    for (int i = 0; i < _buttons.size(); ++i) {
        QPushButton* button = _buttons[i];
        QFont bold = button->font();
        bold.setBold(true);
        button->setText(ButtonText::literal(
            QFontMetrics(bold).elidedText(_labels[i], Qt::ElideRight, qMax(0, button->width() - 16))));
    }
}

void SegmentedToggle::applyTheme(const AppTheme& theme) {
    _dark = theme.isDark();
    using Role = AppTheme::ColorRole;
    // The border and padding add up to 8 pixels in every state, so a label never moves.
    setStyleSheet(QStringLiteral("#segmented_toggle { background: %1; border-radius: 10px; }"
                                 "QPushButton { background: transparent; border: 2px solid transparent;"
                                 " border-radius: 8px; color: %2; font-weight: 500; padding: 0 6px; }"
                                 "QPushButton:checked { background: %3; color: %4; font-weight: 700;"
                                 " border: 1px solid %5; padding: 0 7px; }"
                                 "QPushButton:focus { padding: 0 6px; }")
                      .arg(AppTheme::css(theme.color(Role::surfaceContainerHigh)),
                           AppTheme::css(theme.color(Role::onSurface), 0.7),
                           AppTheme::css(theme.color(Role::surface)),
                           AppTheme::css(theme.color(Role::primary)),
                           AppTheme::css(theme.color(Role::outlineVariant))) +
                  theme.focusRingRule(QStringLiteral("QPushButton")));
}
