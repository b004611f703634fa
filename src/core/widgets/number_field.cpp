/*
 * Restricts a line edit to numbers and reports whether the text reads as a value in range. The
 * validator decides which keystrokes get in, value() decides what the text is worth, and
 * updateValidity() turns that into the message, the tooltip and the "invalid" property the style
 * reacts to. Prefix and suffix are never part of the text: updateDecorations() reserves margins
 * for them and paintEvent() draws them there.
 */
#include "core/widgets/number_field.h"

#include "core/theme/app_theme.h"
#include "core/utils/number_format.h"
#include "core/utils/number_input.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolTip>
#include <QValidator>

namespace {
// Lets through what NumberInput could still read, with no more decimals than allowed; a finished
// number outside the range, a negative one included, stays (shown as an error) so the user sees
// what was typed.
class NumberValidator : public QValidator {
public:
    // The field becomes the parent and so owns the validator. The cast is needed only for that;
    // the validator reads the field's limits at each check, so setRange() and setDecimals() need
    // not replace it.
    explicit NumberValidator(const NumberField* field)
        : QValidator(const_cast<NumberField*>(field)), _field(field) {}

    // Invalid refuses the keystroke, Intermediate lets it stand without counting as acceptable. In
    // a percentage field "150" is therefore kept as Intermediate, while a third decimal is
    // refused.
    State validate(QString& input, int&) const override {
        if (!NumberInput::isPrefix(input))
            return Invalid;
        // With no decimals allowed the point itself is refused too: "5." has no digit after it, so
        // counting decimals would not stop it.
        if (NumberInput::decimalsOf(input) > _field->decimals() ||
            (_field->decimals() == 0 && input.contains(QLatin1Char('.'))))
            return Invalid;
        const std::optional<double> value = NumberInput::parse(input);
        if (!value)
            return Intermediate;
        return *value >= _field->minimum() && *value <= _field->maximum() ? Acceptable : Intermediate;
    }

private:
    const NumberField* _field;
};
} // namespace

NumberField::NumberField(Kind kind, QWidget* parent)
    : QLineEdit(parent), _kind(kind), _maximum(kind == Kind::percentage ? 100 : 1e12),
      _decimals(kind == Kind::quantity ? 3 : 2) {
    setValidator(new NumberValidator(this));
    setAlignment(kind == Kind::quantity ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
    setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    connect(this, &QLineEdit::textChanged, this, &NumberField::updateValidity);
    // textEdited fires for the user's changes and not for setText(), so setValue() refreshes the
    // validity without emitting edited().
    connect(this, &QLineEdit::textEdited, this, [this] { emit edited(value()); });
    updateDecorations();
    updateValidity();
}

void NumberField::setCurrencySymbol(const QString& symbol) {
    _symbol = symbol;
    updateDecorations();
}

void NumberField::setRange(double minimum, double maximum) {
    _minimum = minimum;
    _maximum = maximum;
    // The same text can change its standing: "-5" loses its message and its error mark when the
    // minimum goes from 0 to -10.
    updateValidity();
}

void NumberField::setDecimals(int decimals) {
    // Held between 0 and 6, so 8 becomes 6 and -1 becomes 0.
    _decimals = qBound(0, decimals, 6);
}

std::optional<double> NumberField::value() const {
    const std::optional<double> read = NumberInput::parse(text());
    // Both limits belong to the range: a percentage of 100 is read, 100.01 gives nothing.
    if (!read || *read < _minimum || *read > _maximum)
        return std::nullopt;
    return read;
}

QString NumberField::textFor(double value) const {
    QString shown = NumberFormat::fixed(value, _decimals);
    // The check for a point protects whole numbers: with 0 decimals "100" would otherwise be cut
    // to "1". With 3 decimals "2.500" becomes "2.5", and "3.000" becomes "3." and then "3".
    if (_kind == Kind::quantity && shown.contains(QLatin1Char('.'))) {
        while (shown.endsWith(QLatin1Char('0')))
            shown.chop(1);
        if (shown.endsWith(QLatin1Char('.')))
            shown.chop(1);
    }
    return shown;
}

void NumberField::setValue(double value) {
    setText(textFor(value));
}

QString NumberField::prefix() const {
    return _kind == Kind::money ? _symbol : QString();
}

QString NumberField::suffix() const {
    return _kind == Kind::percentage ? QStringLiteral("%") : QString();
}

void NumberField::updateDecorations() {
    const QFontMetrics metrics(font());
    const int gap = 6;
    // An empty symbol reserves nothing; a symbol 9 pixels wide moves the text in by 15.
    const int left = prefix().isEmpty() ? 0 : metrics.horizontalAdvance(prefix()) + gap;
    const int right = suffix().isEmpty() ? 0 : metrics.horizontalAdvance(suffix()) + gap;
    setTextMargins(left, 0, right, 0);
    update();
}

// Two results come out of this: a message, for a disallowed minus sign only, and the "invalid"
// property, for any non-blank text without a value. A percentage of "150" is marked invalid but
// has no message.
void NumberField::updateValidity() {
    QString problem;
    if (_minimum >= 0 && text().trimmed().startsWith(QLatin1Char('-'))) {
        problem = _kind == Kind::money
                      ? QStringLiteral("The amount cannot be negative: remove the minus sign.")
                  : _kind == Kind::percentage
                      ? QStringLiteral("The percentage cannot be negative: remove the minus sign.")
                      : QStringLiteral("The quantity cannot be negative: remove the minus sign.");
    }
    if (problem != _problem) {
        // The tooltip is saved only on the way out of the problem-free state; later it holds the
        // message itself, which must not be restored as the field's own.
        if (_problem.isEmpty())
            _ownToolTip = toolTip();
        _problem = problem;
        setToolTip(problem.isEmpty() ? _ownToolTip : problem);
        // Said at once where the cashier is typing, also where no form shows it under the field.
        if (!problem.isEmpty() && hasFocus())
            QToolTip::showText(mapToGlobal(QPoint(0, height())), problem, this);
        else if (problem.isEmpty())
            QToolTip::hideText();
        // Sent only when the message changes, so going from "-5" to "-50" stays silent. The
        // message and tooltip are already in place, but the "invalid" property is updated after
        // this.
        emit problemChanged(problem);
    }
    const bool invalid = !text().trimmed().isEmpty() && !value();
    // Avoids restyling on every keystroke. A property never set reads as false, so a new empty
    // field stops here.
    if (property("invalid").toBool() == invalid)
        return;
    setProperty("invalid", invalid);
    // Qt does not re-evaluate style sheet rules when a dynamic property changes; polishing again
    // makes the new value show.
    style()->unpolish(this);
    style()->polish(this);
}

void NumberField::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        updateDecorations();
}

void NumberField::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    if (prefix().isEmpty() && suffix().isEmpty())
        return;
    QStyleOptionFrame option;
    initStyleOption(&option);
    // The style's contents rectangle does not take off the text margins, so drawing at its edges
    // lands in the room updateDecorations() reserved.
    const QRect area = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(AppTheme::current().color(AppTheme::ColorRole::secondary));
    if (!prefix().isEmpty())
        painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, prefix());
    if (!suffix().isEmpty())
        painter.drawText(area, Qt::AlignRight | Qt::AlignVCenter, suffix());
}
