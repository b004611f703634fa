#include "core/widgets/weighted_header_view.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QTimer>

namespace {
// Rows measured up front, those in view first; the table widens a column for the rows scrolled to.
constexpr int kMeasuredRows = 200;
constexpr int kNaturalMeasuredRows = 1000;
} // namespace

WeightedHeaderView::WeightedHeaderView(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setFixedHeight(height);
    setSectionResizeMode(QHeaderView::Fixed);
    setMinimumSectionSize(24);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setResizeContentsPrecision(kMeasuredRows);
    connect(this, &QHeaderView::sectionCountChanged, this, &WeightedHeaderView::remeasure);
}

void WeightedHeaderView::setModel(QAbstractItemModel* model) {
    if (this->model())
        disconnect(this->model(), nullptr, this, nullptr);
    QHeaderView::setModel(model);
    if (!model)
        return;
    connect(model, &QAbstractItemModel::modelReset, this, &WeightedHeaderView::remeasure);
    connect(model, &QAbstractItemModel::layoutChanged, this, &WeightedHeaderView::remeasure);
    connect(model, &QAbstractItemModel::headerDataChanged, this, &WeightedHeaderView::remeasure);
    // Lines changed one at a time (a cart) are measured once their changes are done.
    const auto later = [this] {
        if (_measured.isEmpty())
            return;
        _measured.clear();
        QTimer::singleShot(0, this, &WeightedHeaderView::fitSections);
    };
    connect(model, &QAbstractItemModel::rowsInserted, this, later);
    connect(model, &QAbstractItemModel::rowsRemoved, this, later);
    connect(model, &QAbstractItemModel::dataChanged, this, later);
    remeasure();
}

void WeightedHeaderView::setColumnWeight(int column, int weight) {
    _weights.insert(column, qMax(1, weight));
    fitSections();
}

void WeightedHeaderView::setFixedColumnWidth(int column, int width) {
    _fixed.insert(column, width);
    fitSections();
}

void WeightedHeaderView::setWholeColumns(const QList<int>& columns) {
    _whole = QSet<int>(columns.cbegin(), columns.cend());
    remeasure();
}

void WeightedHeaderView::setNaturalWidth(bool natural) {
    _natural = natural;
    setResizeContentsPrecision(natural ? kNaturalMeasuredRows : kMeasuredRows);
    remeasure();
}

void WeightedHeaderView::resizeEvent(QResizeEvent* event) {
    QHeaderView::resizeEvent(event);
    fitSections();
}

void WeightedHeaderView::changeEvent(QEvent* event) {
    QHeaderView::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        remeasure();
}

void WeightedHeaderView::remeasure() {
    _measured.clear();
    fitSections();
}

int WeightedHeaderView::titleWidth(int column) const {
    return sectionSizeFromContents(column).width();
}

int WeightedHeaderView::wholeWidth(int column) {
    const auto known = _measured.constFind(column);
    if (known != _measured.cend())
        return *known;
    const auto* view = qobject_cast<const QAbstractItemView*>(parentWidget());
    const int width = qMax(view ? view->sizeHintForColumn(column) : 0, titleWidth(column));
    _measured.insert(column, width);
    return width;
}

void WeightedHeaderView::widenWholeColumn(int column, int width) {
    if (!isWholeColumn(column) || width <= wholeWidth(column))
        return;
    _measured.insert(column, width);
    fitSections();
}

void WeightedHeaderView::fitSections() {
    const int sections = count();
    QList<int> shown;
    for (int column = 0; column < sections; ++column)
        if (!isSectionHidden(column))
            shown.append(column);
    if (shown.isEmpty())
        return;

    // Fixed and whole columns first; the names share the rest.
    QHash<int, int> widths;
    QList<int> sharing;
    int taken = 0;
    for (const int column : shown) {
        if (_fixed.contains(column) && !_natural)
            widths.insert(column, qMax(_fixed.value(column), titleWidth(column)));
        else if (isWholeColumn(column))
            widths.insert(column, wholeWidth(column));
        else
            sharing.append(column);
        if (widths.contains(column))
            taken += widths.value(column);
    }
    int spare = qMax(0, viewport()->width() - taken);
    if (sharing.isEmpty()) {
        // Only whole columns: what is left widens them, so the rows still span the table.
        QList<int> growing;
        for (const int column : shown)
            if (!_fixed.contains(column) || _natural)
                growing.append(column);
        const int total = [&] {
            int sum = 0;
            for (const int column : growing)
                sum += _natural ? widths.value(column) : _weights.value(column, 1);
            return sum;
        }();
        int given = 0;
        for (int i = 0; i < growing.size() && total > 0; ++i) {
            const int column = growing.at(i);
            const int share = _natural ? widths.value(column) : _weights.value(column, 1);
            const int extra = i == growing.size() - 1 ? spare - given : spare * share / total;
            given += extra;
            widths[column] += extra;
        }
    } else {
        // Shares by weight; a column whose share is narrower than its title gets the title's width and
        // leaves the share to the others.
        QList<int> open = sharing;
        bool settled = false;
        while (!settled && !open.isEmpty()) {
            settled = true;
            int weightSum = 0;
            for (const int column : open)
                weightSum += _weights.value(column, 1);
            for (qsizetype i = 0; i < open.size(); ++i) {
                const int column = open.at(i);
                const int least = titleWidth(column);
                if (spare * _weights.value(column, 1) / weightSum < least) {
                    widths.insert(column, least);
                    spare = qMax(0, spare - least);
                    open.removeAt(i);
                    settled = false;
                    break;
                }
            }
        }
        int weightSum = 0;
        for (const int column : open)
            weightSum += _weights.value(column, 1);
        int given = 0;
        for (qsizetype i = 0; i < open.size(); ++i) {
            const int column = open.at(i);
            const int width =
                i == open.size() - 1 ? spare - given : spare * _weights.value(column, 1) / weightSum;
            given += width;
            widths.insert(column, width);
        }
    }
    for (const int column : shown)
        resizeSection(column, qMax(minimumSectionSize(), widths.value(column)));
}
