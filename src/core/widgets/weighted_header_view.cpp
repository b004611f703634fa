#include "core/widgets/weighted_header_view.h"

#include <QAbstractItemView>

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

void WeightedHeaderView::setNaturalWidth(bool natural) {
    _natural = natural;
    fitSections();
}

void WeightedHeaderView::resizeEvent(QResizeEvent* event) {
    QHeaderView::resizeEvent(event);
    fitSections();
}

void WeightedHeaderView::fitSections() {
    const int sections = count();
    if (_natural) {
        const auto* view = qobject_cast<const QAbstractItemView*>(parentWidget());
        QList<int> widths;
        int total = 0;
        for (int column = 0; column < sections; ++column) {
            const int cells = view ? view->sizeHintForColumn(column) : 0;
            widths.append(qMax(cells, sectionSizeFromContents(column).width()));
            total += isSectionHidden(column) ? 0 : widths.last();
        }
        const int spare = qMax(0, viewport()->width() - total);
        int given = 0;
        for (int column = 0; column < sections; ++column) {
            if (isSectionHidden(column) || total == 0)
                continue;
            const int extra = column == sections - 1 ? spare - given : spare * widths[column] / total;
            given += extra;
            resizeSection(column, widths[column] + extra);
        }
        return;
    }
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
