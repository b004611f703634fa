/*
 * Sets up the table view of the movement log: column widths, hidden columns and a delegate for
 * each column that needs more than plain text. The delegates take what they draw from the model's
 * roles, so no movement is read here.
 */
#include "features/inventory/presentation/widgets/inventory_desktop_table.h"

#include "core/widgets/badge_delegate.h"
#include "core/widgets/emphasis_cell_delegate.h"
#include "core/widgets/two_line_cell_delegate.h"
#include "features/inventory/presentation/models/inventory_movement_table_model.h"
#include "features/inventory/presentation/widgets/movement_type_cell_delegate.h"

using Model = InventoryMovementTableModel;

InventoryDesktopTable::InventoryDesktopTable(InventoryMovementTableModel* movements, QWidget* parent)
    : DataTable(parent) {
    setObjectName(QStringLiteral("inventory_table"));
    // The model comes before the column calls, as a column can be hidden only once the header has
    // a section for it.
    setModel(movements);
    // The remarks read whole before the product's name, which shows whole in its tooltip.
    setColumnWeights({2, 2, 3, 2, 2, 4, 0, 0});
    setWholeColumns({Model::DateColumn, Model::TypeColumn, Model::BatchColumn, Model::QuantityColumn});
    // The two hidden columns serve the cards and have weight 0 above.
    hideColumn(Model::DirectionIconColumn);
    hideColumn(Model::SkuColumn);
    setSelectionMode(QAbstractItemView::NoSelection);
    // The view does not take ownership of column delegates; the parent passed to each one frees
    // it.
    setItemDelegateForColumn(Model::TypeColumn, new MovementTypeCellDelegate(this));
    setItemDelegateForColumn(Model::ProductColumn,
                             new TwoLineCellDelegate(Model::SecondLineRole, {.boldFirstLine = true}, this));
    setItemDelegateForColumn(Model::BatchColumn,
                             new EmphasisCellDelegate(EmphasisCellDelegate::Emphasis::fixedPitch, this));
    setItemDelegateForColumn(Model::QuantityColumn, new BadgeDelegate(this));
    setItemDelegateForColumn(Model::RemarksColumn, new TwoLineCellDelegate(Model::SecondLineRole,
                                                                           {.italicSecondLine = true}, this));
}
