#include "core/widgets/data_table.h"

#include "core/models/table_model_base.h"
#include "core/widgets/cell_delegate.h"
#include "core/widgets/current_row_keeper.h"
#include "core/widgets/row_actions_delegate.h"
#include "core/widgets/weighted_header_view.h"

#include <QHeaderView>

DataTable::DataTable(QWidget* parent)
    : QTableView(parent), _header(new WeightedHeaderView(this)), _keeper(new CurrentRowKeeper(this)) {
    setHorizontalHeader(_header);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(standardRowHeight);
    verticalHeader()->setMinimumSectionSize(standardRowHeight);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setShowGrid(false);
    setWordWrap(false);
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    setTabKeyNavigation(false);
    setItemDelegate(new CellDelegate(this));
    connect(this, &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
        emit rowActivated(index.data(TableModelBase::IdRole).toString());
    });
}

void DataTable::setModel(QAbstractItemModel* model) {
    QTableView::setModel(model);
    _keeper->attach();
    _header->fitSections();
}

void DataTable::setColumnWeights(const QList<int>& weights) {
    for (int column = 0; column < weights.size(); ++column)
        _header->setColumnWeight(column, weights.at(column));
}

void DataTable::setNaturalWidth(bool natural) {
    setHorizontalScrollBarPolicy(natural ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    _header->setNaturalWidth(natural);
}

void DataTable::setActionsColumn(int column, RowActionsDelegate* delegate) {
    delegate->setParent(this);
    setItemDelegateForColumn(column, delegate);
    _header->setFixedColumnWidth(column, delegate->columnWidth());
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
