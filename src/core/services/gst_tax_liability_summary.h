#pragma once

// The tax liability of a period and its set-off against input tax credit (GSTR-3B). Every total is a
// field of its own so that readers never add amounts up differently.
struct GstTaxLiabilitySummary {
    // Sales less credit notes per head, never below 0.
    double outputCgst = 0;
    double outputSgst = 0;
    double outputIgst = 0;
    double outputCess = 0;
    double totalOutputTax = 0;
    double itcCgst = 0;
    double itcSgst = 0;
    double itcIgst = 0;
    double itcCess = 0;
    double totalItc = 0;
    // Liability met from credit.
    double paidViaItcCgst = 0;
    double paidViaItcSgst = 0;
    double paidViaItcIgst = 0;
    double paidViaItcCess = 0;
    double totalPaidViaItc = 0;
    double cashPayableCgst = 0;
    double cashPayableSgst = 0;
    double cashPayableIgst = 0;
    double cashPayableCess = 0;
    double totalCashPayable = 0;
    // Credit left over after the set-off.
    double closingItcCgst = 0;
    double closingItcSgst = 0;
    double closingItcIgst = 0;
    double closingItcCess = 0;
    double totalClosingItc = 0;
    // Tax on purchase lines barred from credit (GSTR-3B table 4(B)); not part of the set-off.
    double ineligibleItcCgst = 0;
    double ineligibleItcSgst = 0;
    double ineligibleItcIgst = 0;
    double ineligibleItcCess = 0;
    double totalIneligibleItc = 0;
    double outwardTaxableValue = 0;
    double itcTaxableValue = 0;
    // Cash still to pay when there is any, else the credit carried forward as a negative number
    // (a negative zero when both are 0).
    double netCgst = 0;
    double netSgst = 0;
    double netIgst = 0;
    double netCess = 0;
    double netTotal = 0;
};
