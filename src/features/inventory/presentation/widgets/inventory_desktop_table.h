#pragma once

#include "core/widgets/data_table.h"

class InventoryMovementTableModel;

// The movements as a table: date, the type (and condition) pills, product with its SKU, the batch in
// a fixed-width font, the signed quantity in a pill and the reference with the remarks under it.
// Rows do not react to clicks.
class InventoryDesktopTable : public DataTable {
    Q_OBJECT
public:
    explicit InventoryDesktopTable(InventoryMovementTableModel* movements, QWidget* parent = nullptr);
};
