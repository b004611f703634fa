/*
 * Keeps one quantity, _value, in step with an editable field and two buttons. Typing reaches it
 * through the field's edited signal, while the buttons and arrow keys go through stepBy() and
 * change(), which clamp it. Those paths emit valueChanged(); setValue() and setRange() stay
 * silent. An event filter on the field catches the arrow keys and the end of typing.
 */
#include "core/widgets/quantity_stepper.h"

#include "core/theme/app_theme.h"
#include "core/utils/number_input.h"
#include "core/widgets/app_icons.h"
#include "core/widgets/number_field.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace {
QToolButton* stepButton(const QString& name, const QString& tip, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(tip);
    button->setAutoRaise(true);
    // A click leaves the keyboard in the field, so stepping does not count as leaving it.
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setIconSize(QSize(18, 18));
    button->setAutoRepeat(true);
    return button;
}
} // namespace

QuantityStepper::QuantityStepper(QWidget* parent)
    : QWidget(parent), _field(new NumberField(NumberField::Kind::quantity, this)),
      _decrease(stepButton(QStringLiteral("stepper_decrease"), QStringLiteral("Decrease"), this)),
      _increase(stepButton(QStringLiteral("stepper_increase"), QStringLiteral("Increase"), this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    row->addWidget(_decrease);
    row->addWidget(_field, 1);
    row->addWidget(_increase);
    _field->setObjectName(QStringLiteral("stepper_field"));
    _field->setProperty("compact", true);
    _field->setRange(_minimum, _maximum);
    _field->installEventFilter(this);
    setFocusProxy(_field);

    connect(_decrease, &QToolButton::clicked, this, [this] { stepBy(-1); });
    connect(_increase, &QToolButton::clicked, this, [this] { stepBy(1); });
    connect(_field, &NumberField::edited, this, [this](std::optional<double> typed) {
        // The text is parsed here as well, so a number above the maximum can be announced whatever
        // the field reports as typed.
        const std::optional<double> read = NumberInput::parse(_field->text());
        emit aboveMaximumTyped(read && *read > _maximum);
        // The value is stored directly: setValue() would also rewrite the field while the user is
        // typing in it.
        if (typed && *typed != _value) {
            _value = *typed;
            updateButtons();
            emit valueChanged(_value);
        }
    });
    setValue(_value);
    applyTheme(AppTheme::of(parent));
}

void QuantityStepper::setValue(double value) {
    _value = std::clamp(value, _minimum, _maximum);
    _field->setValue(_value);
    updateButtons();
}

// A quantity outside the new range moves to the nearer end without a signal: 5 becomes 3 in 0 to
// 3. The minimum must not exceed the maximum, as std::clamp requires.
void QuantityStepper::setRange(double minimum, double maximum) {
    _minimum = minimum;
    _maximum = maximum;
    _field->setRange(minimum, maximum);
    setValue(_value);
}

void QuantityStepper::stepBy(int steps) {
    emit aboveMaximumTyped(false);
    // Steps land on multiples of the step, so 1.5 goes up to 2 rather than 2.5.
    const double base = steps > 0 ? std::floor(_value / _step + 1e-9) : std::ceil(_value / _step - 1e-9);
    // The 1e-9 absorbs rounding: 0.3 / 0.1 comes out just under 3, and a bare floor would give 2,
    // so a step up would land on about 0.3 again. Downwards, 1.5 with step 1 has base 2 and lands
    // on 1.
    change((base + steps) * _step);
}

void QuantityStepper::change(double value) {
    const double bounded = std::clamp(value, _minimum, _maximum);
    // At a limit nothing changes, but the field may hold unfinished text, so it is written again
    // without a signal.
    if (bounded == _value) {
        _field->setValue(_value);
        return;
    }
    setValue(bounded);
    emit valueChanged(_value);
}

void QuantityStepper::updateButtons() {
    _decrease->setEnabled(_value > _minimum);
    _increase->setEnabled(_value < _maximum);
}

bool QuantityStepper::eventFilter(QObject* watched, QEvent* event) {
    if (watched != _field)
        return QWidget::eventFilter(watched, event);
    // Enter or leaving the field ends the typing: text that is no quantity in range goes back.
    const auto restoreUnfinished = [this] {
        if (!_field->value())
            _field->setValue(_value);
    };
    if (event->type() == QEvent::FocusOut)
        restoreUnfinished();
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            stepBy(key == Qt::Key_Up ? 1 : -1);
            // The arrow key is used up here and does not reach the field; Enter goes on to it
            // after the text is restored.
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            restoreUnfinished();
    }
    return QWidget::eventFilter(watched, event);
}

void QuantityStepper::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (AppTheme::followsChange(event, _dark))
        applyTheme(AppTheme::current());
}

void QuantityStepper::applyTheme(const AppTheme& theme) {
    // Remembers the mode these icons were drawn for, which changeEvent() hands to followsChange().
    _dark = theme.isDark();
    const QColor color = theme.color(AppTheme::ColorRole::primaryText);
    _decrease->setIcon(AppIcons::icon(QStringLiteral("remove"), color, 18));
    _increase->setIcon(AppIcons::icon(QStringLiteral("add"), color, 18));
}
