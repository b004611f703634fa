#pragma once

#include <QFrame>

class ChipRow;
class DateRangePickerDialog;
class QLabel;
class QPushButton;
class ReportsProvider;

// The period of the reports screen: a chip per preset, "Change Dates" while a custom range is in
// force, and the period in words. A chip other than the selected one sets its preset; "Custom"
// opens the range picker and changes nothing until a range is applied.
class ReportDateFilterBar : public QFrame {
    Q_OBJECT
public:
    explicit ReportDateFilterBar(ReportsProvider& reports, QWidget* parent = nullptr);

    ChipRow* chips() const { return _chips; }
    QPushButton* changeDatesButton() const { return _changeDates; }
    QLabel* periodLabel() const { return _period; }
    DateRangePickerDialog* picker() const { return _picker; }

    // Shows the provider's preset and period.
    void refresh();

private:
    void choose(const QString& value);
    void pickCustomDateRange();

    ReportsProvider& _reports;
    ChipRow* _chips;
    QPushButton* _changeDates;
    QLabel* _period;
    DateRangePickerDialog* _picker;
};
