#include "core/widgets/weighted_header_view.h"

WeightedHeaderView::WeightedHeaderView(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setFixedHeight(height);
    setSectionResizeMode(QHeaderView::Fixed);
    setMinimumSectionSize(24);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(this, &QHeaderView::sectionCountChanged, this, &WeightedHeaderView::fitSections);
}

void WeightedHeaderView::setColumnWeight(int column, int weight) {
    _weights.insert(column, qMax(1, weight));
    fitSections();
}

void WeightedHeaderView::setFixedColumnWidth(int column, int width) {
    _fixed.insert(column, width);
    fitSections();
}

void WeightedHeaderView::resizeEvent(QResizeEvent* event) {
    QHeaderView::resizeEvent(event);
    fitSections();
}

void WeightedHeaderView::fitSections() {
    const int sections = count();
    int fixedWidth = 0;
    int weightSum = 0;
    int lastWeighted = -1;
    for (int column = 0; column < sections; ++column) {
        if (isSectionHidden(column))
            continue;
        if (_fixed.contains(column)) {
            fixedWidth += _fixed.value(column);
        } else {
            weightSum += _weights.value(column, 1);
            lastWeighted = column;
        }
    }
    const int spare = qMax(0, viewport()->width() - fixedWidth);
    int given = 0;
    for (int column = 0; column < sections; ++column) {
        if (isSectionHidden(column))
            continue;
        int width = 0;
        if (_fixed.contains(column)) {
            width = _fixed.value(column);
        } else if (column == lastWeighted) {
            width = spare - given; // the rounding remainder
        } else {
            width = spare * _weights.value(column, 1) / weightSum;
            given += width;
        }
        resizeSection(column, qMax(minimumSectionSize(), width));
    }
}
