#pragma once

#include <QList>
#include <QPair>
#include <QScrollArea>

class Chip;
class QHBoxLayout;

// A row of choice chips, one of them selected, that scrolls sideways when it does not fit. Pressing a
// chip, the selected one too, reports its value; the owner decides what is selected.
class ChipRow : public QScrollArea {
    Q_OBJECT
public:
    using Choice = QPair<QString, QString>; // label, value

    explicit ChipRow(const QList<Choice>& choices, QWidget* parent = nullptr);

    // Replaces the chips when the choices differ from the ones shown; the selection is kept by value.
    void setChoices(const QList<Choice>& choices);

    void setSelectedValue(const QString& value);
    QString selectedValue() const;
    Chip* chip(const QString& value) const;

    QSize sizeHint() const override;

signals:
    void chipPressed(const QString& value);

private:
    QHBoxLayout* _layout;
    QList<QPair<QString, Chip*>> _chips;
    QString _selected;
};
