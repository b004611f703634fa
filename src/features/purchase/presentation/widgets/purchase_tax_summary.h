#pragma once

#include "core/widgets/amount_rows.h"

struct GstInvoiceSummaryResult;

// The figures of a purchase bill with its tax heads: the taxable value, CGST and SGST (a supplier in
// the shop's state) or IGST (another state), cess when there is any, the GST total and the grand
// total. The entry form shows its preview with it and the bill's detail its recorded figures.
class PurchaseTaxSummary : public AmountRows {
    Q_OBJECT
public:
    explicit PurchaseTaxSummary(QWidget* parent = nullptr);

    // Sets the amounts; a head that is 0 is not shown.
    void setFigures(const GstInvoiceSummaryResult& figures);
};
