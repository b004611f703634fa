#pragma once

#include "core/widgets/notice_box.h"

// Says so where bills are made while the business file holds no active GST registration: invoices then
// name no seller's GSTIN, are not tax invoices, and their tax heads are worked out as for a shop in
// Bihar. Tells how to fetch the registration. Hidden while the file has one. It looks again each time
// its parent is shown, after the first pull and after a business change, so a page places it with one
// line.
class GstRegistrationNotice : public NoticeBox {
    Q_OBJECT
public:
    static inline const QString missingText = QStringLiteral(
        "Until it is here, sales are billed as cash memos, not tax invoices, and the tax of sales and "
        "purchases is worked out as for a shop in Bihar (state 10). To fetch it: Settings → Cloud "
        "Synchronization → Pull from Cloud. A shop registered in the cloud without a GSTIN has none to "
        "fetch.");

    explicit GstRegistrationNotice(QWidget* parent);

    // Reads the file again: shown without an active registration, hidden with one.
    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
