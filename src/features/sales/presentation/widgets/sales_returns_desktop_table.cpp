/*
 * Sets up the returns table: the model first, since the header has no columns to hide until it is
 * there, then the widths, the hidden columns and the delegates.
 */
#include "features/sales/presentation/widgets/sales_returns_desktop_table.h"

#include "core/widgets/badge_delegate.h"
#include "core/widgets/emphasis_cell_delegate.h"
#include "features/sales/presentation/models/sales_return_table_model.h"

using Model = SalesReturnTableModel;

SalesReturnsDesktopTable::SalesReturnsDesktopTable(SalesReturnTableModel* returns, QWidget* parent)
    : DataTable(parent) {
    setObjectName(QStringLiteral("sales_returns_table"));
    setModel(returns);
    // The weights go by column position, so a column added to or moved in the model needs its
    // entry changed here.
    setColumnWeights({3, 2, 3, 3, 2, 2, 2, 0, 0, 0, 0, 0});
    setWholeColumns({Model::ReturnColumn, Model::DateColumn, Model::InvoiceColumn, Model::ItemsColumn,
                     Model::RefundColumn, Model::StatusColumn});
    for (int column = Model::IconColumn; column < Model::ColumnCount; ++column)
        hideColumn(column);
    setSelectionMode(QAbstractItemView::NoSelection);
    // A view does not own its column delegates; the table, passed as their parent, deletes them.
    for (const int column : {int(Model::ReturnColumn), int(Model::RefundColumn)})
        setItemDelegateForColumn(column,
                                 new EmphasisCellDelegate(EmphasisCellDelegate::Emphasis::bold, this));
    setItemDelegateForColumn(Model::ItemsColumn, new BadgeDelegate(this));
    setItemDelegateForColumn(Model::StatusColumn, new BadgeDelegate(this));
}
