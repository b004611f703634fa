#include "core/widgets/chip_row.h"

#include "core/widgets/chip.h"

#include <QHBoxLayout>
#include <QScrollBar>

ChipRow::ChipRow(const QList<Choice>& choices, QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Its chips take the focus; the row itself is no stop of its own.
    setFocusPolicy(Qt::NoFocus);
    auto* strip = new QWidget;
    viewport()->setAutoFillBackground(false);
    _layout = new QHBoxLayout(strip);
    _layout->setContentsMargins(0, 2, 0, 2);
    _layout->setSpacing(8);
    _layout->addStretch();
    setWidget(strip);
    strip->setAutoFillBackground(false); // after setWidget, which turns filling on
    setChoices(choices);
}

void ChipRow::setChoices(const QList<Choice>& choices) {
    QList<Choice> current;
    for (const auto& [value, chip] : _chips)
        current.append({chip->text(), value});
    if (current == choices)
        return;
    // Later: the press of one of them may be what led here.
    for (const auto& [value, chip] : _chips) {
        _layout->removeWidget(chip);
        chip->hide();
        chip->deleteLater();
    }
    _chips.clear();
    // The chips take Tab where the row stands (after what comes before it), left to right; made after
    // the screen was built they would come last in its Tab order.
    QWidget* before = previousInFocusChain();
    for (const auto& [label, value] : choices) {
        auto* chip = new Chip(label, widget());
        QWidget::setTabOrder(before, chip);
        before = chip;
        _chips.append({value, chip});
        _layout->insertWidget(_layout->count() - 1, chip);
        connect(chip, &QPushButton::clicked, this, [this, value = value] {
            // The owner's state decides the selection; until it answers, keep showing the old one.
            setSelectedValue(selectedValue());
            emit chipPressed(value);
        });
    }
    setSelectedValue(_selected);
    updateGeometry();
}

void ChipRow::setSelectedValue(const QString& value) {
    for (const auto& [chipValue, chip] : _chips)
        chip->setChecked(chipValue == value);
    _selected = value;
}

QString ChipRow::selectedValue() const {
    return _selected;
}

Chip* ChipRow::chip(const QString& value) const {
    for (const auto& [chipValue, chip] : _chips) {
        if (chipValue == value)
            return chip;
    }
    return nullptr;
}

QSize ChipRow::sizeHint() const {
    const QSize strip = widget()->sizeHint();
    return {strip.width(), strip.height() + horizontalScrollBar()->sizeHint().height()};
}
