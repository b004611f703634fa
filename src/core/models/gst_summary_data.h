#pragma once

struct GstTaxLiabilitySummary;

// The figures of the GST summary screen: those of the period's tax-liability set-off, without the
// per-head net positions.
struct GstSummaryData {
    double outwardTaxableValue = 0;
    double itcTaxableValue = 0;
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
    double closingItcCgst = 0;
    double closingItcSgst = 0;
    double closingItcIgst = 0;
    double closingItcCess = 0;
    double totalClosingItc = 0;
    double netTotal = 0;

    // Copies every field of the same name.
    static GstSummaryData fromTaxLiability(const GstTaxLiabilitySummary& summary);
};
