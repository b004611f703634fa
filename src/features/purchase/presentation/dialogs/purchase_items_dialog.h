#pragma once

#include "core/widgets/responsive_dialog.h"
#include "features/purchase/data/purchase_with_details.h"

class AmountRows;
class DataTable;
class PurchaseTaxSummary;
class PurchaseTableModel;
class QStandardItemModel;

// The lines of one listed bill, opened from its row of the bills table: each line's product and
// batch, and its quantity, unit cost and total with tax, then the bill's figures with its tax heads
// (CGST and SGST, or IGST). "Close" closes it.
class PurchaseItemsDialog : public ResponsiveDialog {
    Q_OBJECT
public:
    PurchaseItemsDialog(const PurchaseWithDetails& bill, const PurchaseTableModel& format,
                        QWidget* parent = nullptr);

    DataTable* linesTable() const { return _table; }
    QStandardItemModel* linesModel() const { return _model; }
    AmountRows* totals() const;

private:
    DataTable* _table;
    QStandardItemModel* _model;
    PurchaseTaxSummary* _totals;
};
