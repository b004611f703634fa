#pragma once

#include <QLineEdit>

#include <optional>

// A text box for a number: money with the currency symbol drawn before it, a percentage with "%"
// after it, or a quantity. What can be typed follows NumberInput (no "1e5", "1,000", "nan" or
// "inf"), the range and the number of decimals; a value outside the range shows the field in the
// error colour and reads as nothing. A minus sign where the range has no negative numbers is kept
// as typed and refused with a message (problem()), never dropped: "-50" must not become 50.
class NumberField : public QLineEdit {
    Q_OBJECT
public:
    enum class Kind { money, percentage, quantity };

    // Money and percentages take 2 decimals, quantities 3; the range starts at 0 (up to 100 for a
    // percentage).
    explicit NumberField(Kind kind, QWidget* parent = nullptr);

    Kind kind() const { return _kind; }
    void setCurrencySymbol(const QString& symbol);
    QString currencySymbol() const { return _symbol; }
    void setRange(double minimum, double maximum);
    double minimum() const { return _minimum; }
    double maximum() const { return _maximum; }
    void setDecimals(int decimals);
    int decimals() const { return _decimals; }

    // The typed value; nothing while the text is empty, unfinished ("-", ".") or outside the range.
    std::optional<double> value() const;
    // Shows the value rounded to the decimals (trailing zeros of a quantity dropped); emits nothing.
    void setValue(double value);
    // The text setValue would show.
    QString textFor(double value) const;
    // Why the typed text is refused ("The amount cannot be negative..."); empty when it is not. Also
    // the field's tooltip while it lasts.
    QString problem() const { return _problem; }

signals:
    // After every change the user makes; the value as value() reads it.
    void edited(std::optional<double> value);
    // problem() changed.
    void problemChanged(const QString& problem);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString prefix() const;
    QString suffix() const;
    void updateDecorations();
    void updateValidity();

    Kind _kind;
    QString _symbol = QStringLiteral("₹");
    double _minimum = 0;
    double _maximum;
    int _decimals;
    QString _problem;
    QString _ownToolTip;
};
