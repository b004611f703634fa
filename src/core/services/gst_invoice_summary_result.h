#pragma once

#include "core/services/gst_line_calculation_result.h"

#include <QList>

// The totals of one invoice. The invoice discount lowers the value of the supply: the taxable value
// and the taxes are those of the lines after their share of it, and total = taxable + tax + round-off.
struct GstInvoiceSummaryResult {
    // Line discounts, the invoice discount's shares included.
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
    // The lines as the invoice holds them, each with its share of the invoice discount.
    QList<GstLineCalculationResult> lines;
};
