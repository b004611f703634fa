#pragma once

#include <QList>
#include <QVariant>
#include <QWidget>

class FieldNote;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QToolButton;

// A labelled choice of a form: the caption, a drop-down of labelled values, an optional add button
// beside it (to create a missing entry on the spot) and a red message under it once a check failed.
// Entry labels are plain text.
class FormDropdownField : public QWidget {
    Q_OBJECT
public:
    struct Choice {
        QString label;
        QVariant value;
    };

    explicit FormDropdownField(const QString& label, QWidget* parent = nullptr);

    void setLabel(const QString& label);
    QString label() const;

    // Replaces the entries and shows `current` when an entry carries it, else the first entry. Sends
    // no valueChosen: only the user chooses.
    void setChoices(const QList<Choice>& choices, const QVariant& current = {});
    // Shows the first entry carrying `value`, or the first entry when none does; false then.
    bool setCurrentValue(const QVariant& value);
    // The value of the shown entry; an invalid QVariant when there are no entries.
    QVariant currentValue() const;
    int count() const;

    // Shows an add button beside the drop-down; pressing it sends addRequested.
    void setAddButton(const QString& iconLigature, const QString& toolTip);
    QToolButton* addButton() const { return _add; }

    // An empty message hides it.
    void setError(const QString& message);
    QString error() const;

    QComboBox* comboBox() const { return _combo; }

signals:
    // The user picked an entry (by mouse or keys).
    void valueChosen(const QVariant& value);
    void addRequested();

private:
    QLabel* _caption;
    QHBoxLayout* _row;
    QComboBox* _combo;
    QToolButton* _add = nullptr;
    FieldNote* _error;
};
