#pragma once

#include <QDate>
#include <QWidget>

class FieldNote;
class QDateEdit;

// A labelled date of a form, typed as yyyy-MM-dd or picked from a calendar that drops down from the
// field, with a red message under it once a check has failed. It holds a real calendar date at all
// times, so a form never receives a date text that is not a date.
class DateField : public QWidget {
    Q_OBJECT
public:
    explicit DateField(const QString& label, QWidget* parent = nullptr);

    QDate date() const;
    void setDate(const QDate& date);
    // yyyy-MM-dd, the form dates are stored in.
    QString isoText() const;
    // An empty message hides it.
    void setError(const QString& message);
    QString error() const;

    // The editing widget, for focus and key input; its calendarWidget() is the drop-down.
    QDateEdit* editor() const { return _edit; }

signals:
    void dateChanged(const QDate& date);

private:
    QDateEdit* _edit;
    FieldNote* _error;
};
