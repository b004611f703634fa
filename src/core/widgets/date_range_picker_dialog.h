#pragma once

#include "core/widgets/responsive_dialog.h"

#include <QDate>

class QCalendarWidget;
class QLabel;
class QPushButton;

// Picks a period of whole days between two bounds: a calendar for the first day beside one for the
// last, which never lets the last come before the first. "Apply" accepts, "Cancel" leaves the range
// as it was given. Built once; `setRange` before each opening.
class DateRangePickerDialog : public ResponsiveDialog {
    Q_OBJECT
public:
    DateRangePickerDialog(const QString& helpText, const QDate& earliest, const QDate& latest,
                          QWidget* parent = nullptr);

    void setRange(const QDate& start, const QDate& end);
    QDate start() const;
    QDate end() const;

    QCalendarWidget* startCalendar() const { return _start; }
    QCalendarWidget* endCalendar() const { return _end; }
    QPushButton* applyButton() const { return _apply; }
    QPushButton* cancelButton() const { return _cancel; }

private:
    struct Parts {
        QWidget* content;
        QCalendarWidget* start;
        QCalendarWidget* end;
        QLabel* picked;
        QPushButton* cancel;
        QPushButton* apply;
        static Parts make();
    };
    DateRangePickerDialog(const Parts& parts, const QString& helpText, const QDate& earliest,
                          const QDate& latest, QWidget* parent);
    void showPicked();

    QCalendarWidget* _start;
    QCalendarWidget* _end;
    QLabel* _picked;
    QPushButton* _apply;
    QPushButton* _cancel;
};
