#pragma once

#include <QWidget>

class AppTheme;
class NumberField;
class QToolButton;

// "− qty +": a quantity with a button on each side. The buttons and the Up/Down keys step by
// `step`; a typed quantity counts once it is a number inside the range, and text left unfinished
// goes back to the last quantity on Enter or when the field loses the focus. A number typed above
// the maximum is announced, so the owner can say what the most is.
class QuantityStepper : public QWidget {
    Q_OBJECT
public:
    explicit QuantityStepper(QWidget* parent = nullptr);

    double value() const { return _value; }
    // Clamped to the range; emits nothing.
    void setValue(double value);
    void setRange(double minimum, double maximum);
    void setStep(double step) { _step = step; }

    NumberField* field() const { return _field; }
    QToolButton* decreaseButton() const { return _decrease; }
    QToolButton* increaseButton() const { return _increase; }

signals:
    // After every change the user makes.
    void valueChanged(double value);
    // Whether what the user last typed is a number above the maximum; a step says false.
    void aboveMaximumTyped(bool above);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void stepBy(int steps);
    void change(double value);
    void updateButtons();
    void applyTheme(const AppTheme& theme);

    NumberField* _field;
    QToolButton* _decrease;
    QToolButton* _increase;
    double _value = 1;
    double _minimum = 0;
    double _maximum = 1e9;
    double _step = 1;
    bool _dark = false;
};
