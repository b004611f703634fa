/*
 * Lays out a table whose special work is done by helpers: the header sizes the columns, the keeper
 * holds the current row by id, and the action buttons serve the actions column. Setting a model
 * reaches the view first, then the keeper, then the header. Vertical scrolling measures the whole
 * columns again from just the rows in view, so the cost does not grow with the model.
 */
#include "core/widgets/data_table.h"

#include "core/models/table_model_base.h"
#include "core/widgets/cell_delegate.h"
#include "core/widgets/current_row_keeper.h"
#include "core/widgets/row_action_buttons.h"
#include "core/widgets/row_actions_delegate.h"
#include "core/widgets/weighted_header_view.h"

#include <QHeaderView>
#include <QScrollBar>

DataTable::DataTable(QWidget* parent)
    : QTableView(parent), _header(new WeightedHeaderView(this)), _keeper(new CurrentRowKeeper(this)) {
    setHorizontalHeader(_header);
    verticalHeader()->hide();
    // Fixed mode with equal default and minimum heights keeps rows at 42 pixels whatever they
    // contain.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(standardRowHeight);
    verticalHeader()->setMinimumSectionSize(standardRowHeight);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setShowGrid(false);
    setWordWrap(false);
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    // Tab leaves the table instead of stepping through its cells, which lets the row actions come
    // next.
    setTabKeyNavigation(false);
    setItemDelegate(new CellDelegate(this));
    connect(this, &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
        emit rowActivated(index.data(TableModelBase::IdRole).toString());
    });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &DataTable::fitRowsInView);
}

void DataTable::setModel(QAbstractItemModel* model) {
    QTableView::setModel(model);
    // Comes after the base call: attach() is given no model, so the view must already hold the new
    // one.
    _keeper->attach();
    _header->fitSections();
}

void DataTable::setColumnWeights(const QList<int>& weights) {
    // Weights go by position: {3, 1} sets columns 0 and 1 and does not touch column 2.
    for (int column = 0; column < weights.size(); ++column)
        _header->setColumnWeight(column, weights.at(column));
}

void DataTable::setWholeColumns(const QList<int>& columns) {
    _header->setWholeColumns(columns);
}

void DataTable::setNaturalWidth(bool natural) {
    _header->setNaturalWidth(natural);
}

void DataTable::fitRowsInView() {
    if (!model() || model()->rowCount() == 0)
        return;
    const int top = rowAt(0);
    const int bottom = rowAt(viewport()->height() - 1);
    if (top < 0)
        return;
    // rowAt() gives -1 below the last row: 5 rows of 42 pixels end at 210, so in a 400-pixel
    // viewport the last row is 5 - 1 = 4.
    const int last = bottom < 0 ? model()->rowCount() - 1 : bottom;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    for (int column = 0; column < model()->columnCount(); ++column) {
        if (isColumnHidden(column) || !_header->isWholeColumn(column))
            continue;
        int widest = 0;
        for (int row = top; row <= last; ++row) {
            const QModelIndex index = model()->index(row, column);
            widest = qMax(widest, itemDelegateForIndex(index)->sizeHint(option, index).width());
        }
        _header->widenWholeColumn(column, widest);
    }
}

void DataTable::setActionsColumn(int column, RowActionsDelegate* delegate) {
    // A view does not own its delegates, and the callbacks below hold this raw pointer, so the
    // delegate must live as long as the table.
    delegate->setParent(this);
    setItemDelegateForColumn(column, delegate);
    _header->setFixedColumnWidth(column, delegate->columnWidth());
    // The old buttons call the former delegate, so they go before new ones are made; on the first
    // call the pointer is null and delete does nothing.
    delete _actionButtons;
    _actionButtons = new RowActionButtons(
        this, column, [delegate](const QModelIndex& index) { return delegate->actionsOf(index); },
        [delegate](const QRect& cell, const QModelIndex& index) {
            return delegate->actionRects(cell, index);
        },
        [delegate](const QString& key, const QModelIndex& index) { delegate->trigger(key, index); });
}

QString DataTable::currentId() const {
    return _keeper->currentId();
}

bool DataTable::setCurrentId(const QString& id) {
    return _keeper->setCurrentId(id);
}

void DataTable::showEvent(QShowEvent* event) {
    QTableView::showEvent(event);
    // A view hidden while its current row moved (the other layout of a page) shows it again.
    if (currentIndex().isValid())
        scrollTo(currentIndex());
}
