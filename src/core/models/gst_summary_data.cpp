#include "core/models/gst_summary_data.h"

#include "core/services/gst_tax_liability_summary.h"

GstSummaryData GstSummaryData::fromTaxLiability(const GstTaxLiabilitySummary& s) {
    return GstSummaryData{
        .outwardTaxableValue = s.outwardTaxableValue,
        .itcTaxableValue = s.itcTaxableValue,
        .outputCgst = s.outputCgst,
        .outputSgst = s.outputSgst,
        .outputIgst = s.outputIgst,
        .outputCess = s.outputCess,
        .totalOutputTax = s.totalOutputTax,
        .itcCgst = s.itcCgst,
        .itcSgst = s.itcSgst,
        .itcIgst = s.itcIgst,
        .itcCess = s.itcCess,
        .totalItc = s.totalItc,
        .paidViaItcCgst = s.paidViaItcCgst,
        .paidViaItcSgst = s.paidViaItcSgst,
        .paidViaItcIgst = s.paidViaItcIgst,
        .paidViaItcCess = s.paidViaItcCess,
        .totalPaidViaItc = s.totalPaidViaItc,
        .cashPayableCgst = s.cashPayableCgst,
        .cashPayableSgst = s.cashPayableSgst,
        .cashPayableIgst = s.cashPayableIgst,
        .cashPayableCess = s.cashPayableCess,
        .totalCashPayable = s.totalCashPayable,
        .closingItcCgst = s.closingItcCgst,
        .closingItcSgst = s.closingItcSgst,
        .closingItcIgst = s.closingItcIgst,
        .closingItcCess = s.closingItcCess,
        .totalClosingItc = s.totalClosingItc,
        .netTotal = s.netTotal,
    };
}
