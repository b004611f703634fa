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
    auto* strip = new QWidget;
    viewport()->setAutoFillBackground(false);
    auto* layout = new QHBoxLayout(strip);
    layout->setContentsMargins(0, 2, 0, 2);
    layout->setSpacing(8);
    for (const auto& [label, value] : choices) {
        auto* chip = new Chip(label, strip);
        _chips.append({value, chip});
        layout->addWidget(chip);
        connect(chip, &QPushButton::clicked, this, [this, value = value] {
            // The owner's state decides the selection; until it answers, keep showing the old one.
            setSelectedValue(selectedValue());
            emit chipPressed(value);
        });
    }
    layout->addStretch();
    setWidget(strip);
    strip->setAutoFillBackground(false); // after setWidget, which turns filling on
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
