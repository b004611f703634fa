#pragma once

#include "core/widgets/form_dialog.h"
#include "features/partnership/data/partner_transfer.h"

class AmountRows;
class PartnerProvider;

// Takes a received transfer into the own stock at the quantity and prices the donor fixed; nothing
// can be changed. The stock arrives as a new batch; when the store refuses (the transfer was answered
// meanwhile), the dialog stays open with the reason.
class AcceptTransferDialog : public FormDialog {
    Q_OBJECT
public:
    AcceptTransferDialog(PartnerProvider& partners, const PartnerTransfer& transfer,
                         const QString& currencySymbol, QWidget* parent = nullptr);

    // The selling price the stock is taken in at: the donor's suggestion when above 0, else the cost.
    static double sellingPrice(const PartnerTransfer& transfer);

    AmountRows* figures() const { return _figures; }

private:
    struct Parts {
        QWidget* form;
        AmountRows* figures;
    };
    static Parts makeParts(const PartnerTransfer& transfer, const QString& currencySymbol);
    AcceptTransferDialog(const Parts& parts, PartnerProvider& partners, const PartnerTransfer& transfer,
                         QWidget* parent);
    std::optional<QString> answer();

    PartnerProvider& _partners;
    PartnerTransfer _transfer;
    AmountRows* _figures;
};
