#pragma once

// The totals of one invoice. The invoice discount lowers only the payable total: the taxable value
// and the taxes are those of the lines.
struct GstInvoiceSummaryResult {
    // Line discounts plus the invoice discount.
    double discountAmount = 0;
    double taxableValue = 0;
    double cgstAmount = 0;
    double sgstAmount = 0;
    double igstAmount = 0;
    double cessAmount = 0;
    double taxAmount = 0;
    // Whole-unit total minus the unrounded total; 0 when round-off is off.
    double roundOff = 0;
    double grandTotal = 0;
};
