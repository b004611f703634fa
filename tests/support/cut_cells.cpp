/*
 * Asks the column's own delegate, row by row, whether it would cut or wrap the cell, instead of
 * measuring the text a second time here.
 */
#include "support/cut_cells.h"

#include "core/widgets/cell_delegate.h"
#include "core/widgets/data_table.h"

#include <QStyleOptionViewItem>

QStringList cutCells(const DataTable& table, int column) {
    QStringList cut;
    // The delegate found at row 0 answers for the whole column, and each cell is given the
    // standard row height.
    auto* delegate = qobject_cast<CellDelegate*>(table.itemDelegateForIndex(table.model()->index(0, column)));
    if (!delegate)
        return {QStringLiteral("no cell delegate")};
    QStyleOptionViewItem option;
    option.initFrom(&table);
    option.font = table.font();
    option.rect = QRect(0, 0, table.columnWidth(column), DataTable::standardRowHeight);
    for (int row = 0; row < table.model()->rowCount(); ++row) {
        const QModelIndex index = table.model()->index(row, column);
        if (delegate->cutsOrWraps(option, index))
            cut.append(QString::number(row) + QStringLiteral(": ") + index.data().toString());
    }
    return cut;
}
