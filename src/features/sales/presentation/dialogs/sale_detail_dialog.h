#pragma once

#include "core/widgets/responsive_dialog.h"
#include "features/sales/data/sale_with_details.h"

class AmountRows;
class QPushButton;
struct SaleBilling;

// The detail of one invoice, titled as its receipt is headed ("Tax Invoice: …" or, billed without the
// shop's GST registration, "Cash Memo: …"): customer, GSTIN, the place of supply the receipt names
// (none where it names none) and mode, the items with their HSN and GST rate, each as quantity × price
// = its value, under it the line's discount share and tax and its total, and the amount rows (the items'
// value and the discount when there is one, the taxes the sale carries, the round-off, the net total,
// what was paid and what is due), in the sale's own currency. A long product name wraps beside its
// figures, which always stand whole; the dialog is wider where its lines need it and the window has
// room. "Process Return / Credit Note" asks for the return dialog, which opens over this one.
class SaleDetailDialog : public ResponsiveDialog {
    Q_OBJECT
public:
    SaleDetailDialog(const SaleWithDetails& sale, const SaleBilling& billing, const QString& currencySymbol,
                     QWidget* parent = nullptr);

    AmountRows* amountRows() const { return _amounts; }
    QPushButton* returnButton() const { return _return; }
    QPushButton* closeButton() const { return _close; }

signals:
    void returnRequested(const QString& saleId);

private:
    struct Parts {
        QWidget* content;
        AmountRows* amounts;
        QPushButton* returnButton;
        QPushButton* close;
        // The widest line on one line beside its figures.
        int linesWidth;
    };
    static Parts makeParts(const SaleWithDetails& sale, const SaleBilling& billing, const QString& symbol);
    SaleDetailDialog(const Parts& parts, const SaleWithDetails& sale, const SaleBilling& billing,
                     QWidget* parent);

    AmountRows* _amounts;
    QPushButton* _return;
    QPushButton* _close;
};
