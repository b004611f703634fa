#pragma once

#include "core/widgets/form_dialog.h"
#include "features/partnership/data/partner_transfer.h"

class FormTextField;
class PartnerProvider;

// Declines a received transfer with an optional reason; the donor gets the stock back at its next
// pull. When the store refuses, the dialog stays open with the reason as typed.
class RejectTransferDialog : public FormDialog {
    Q_OBJECT
public:
    RejectTransferDialog(PartnerProvider& partners, const PartnerTransfer& transfer,
                         QWidget* parent = nullptr);

    FormTextField* reasonField() const { return _reason; }

private:
    struct Parts {
        QWidget* form;
        FormTextField* reason;
    };
    static Parts makeParts(const PartnerTransfer& transfer);
    RejectTransferDialog(const Parts& parts, PartnerProvider& partners, const PartnerTransfer& transfer,
                         QWidget* parent);
    std::optional<QString> answer();

    PartnerProvider& _partners;
    PartnerTransfer _transfer;
    FormTextField* _reason;
};
