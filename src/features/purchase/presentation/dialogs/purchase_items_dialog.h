#pragma once

#include "core/widgets/responsive_dialog.h"
#include "features/purchase/data/purchase_with_details.h"

class AmountRows;
class DataTable;
class PurchaseTaxSummary;
class PurchaseTableModel;
class QStandardItemModel;

// The lines of one listed bill, opened from its row of the bills table, centred over the window and as
// wide as its lines need: the supplier with its GSTIN, each line's product and batch, its quantity ×
// unit cost = value and the tax to its total, then the bill's figures with its tax heads (CGST and
// SGST, or IGST), what was paid and what is due. "Close" closes it.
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
