#pragma once

// One GST rate of the rate-wise summary: the period's sale lines of that rate, summed, less the lines
// of the period's credit notes at it.
struct GstRateWiseSummaryRow {
    double gstRate = 0;
    double taxableValue = 0;
    double cgstAmount = 0;
    double sgstAmount = 0;
    double igstAmount = 0;
    double cessAmount = 0;
    double totalTax = 0;
    double totalValue = 0;
};
