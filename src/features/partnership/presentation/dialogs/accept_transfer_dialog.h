#pragma once

#include "core/models/product.h"
#include "core/widgets/form_dialog.h"
#include "features/partnership/data/partner_transfer.h"

class AmountRows;
class NoticeBox;
class PartnerProvider;

// Takes a received transfer into the own stock at the quantity and prices the donor fixed; nothing
// can be changed. It also shows the GST rate and cess the stock arrives with and the tax category it is
// billed under (that of our product when we hold its SKU), and says so when its SKU names a product this
// shop deactivated, which accepting makes active again. The stock arrives as a new batch; when the
// store refuses (the transfer was answered meanwhile, or one of its values is one this shop could not
// write itself), the dialog stays open with the reason.
class AcceptTransferDialog : public FormDialog {
    Q_OBJECT
public:
    AcceptTransferDialog(PartnerProvider& partners, const PartnerTransfer& transfer,
                         const QString& currencySymbol, QWidget* parent = nullptr);

    // The selling price the stock is taken in at: the donor's suggestion when above 0, else the cost.
    static double sellingPrice(const PartnerTransfer& transfer);

    AmountRows* figures() const { return _figures; }
    // Shown only when the SKU names a deactivated product.
    NoticeBox* reactivationNotice() const { return _reactivation; }

private:
    struct Parts {
        QWidget* form;
        AmountRows* figures;
        NoticeBox* reactivation;
    };
    static Parts makeParts(const PartnerTransfer& transfer, const QString& currencySymbol,
                           const std::optional<Product>& heldProduct);
    AcceptTransferDialog(const Parts& parts, PartnerProvider& partners, const PartnerTransfer& transfer,
                         QWidget* parent);
    std::optional<QString> answer();

    PartnerProvider& _partners;
    PartnerTransfer _transfer;
    AmountRows* _figures;
    NoticeBox* _reactivation;
};
