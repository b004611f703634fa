/*
 * Narrows a tax-liability summary to the screen's figures.
 */
#include "core/models/gst_summary_data.h"

#include "core/services/gst_tax_liability_summary.h"

GstSummaryData GstSummaryData::fromTaxLiability(const GstTaxLiabilitySummary& s) {
    GstSummaryData data;
    // Copies every GstSetOff field at once; figures outside that base need a line each below.
    static_cast<GstSetOff&>(data) = s;
    data.outwardTaxableValue = s.outwardTaxableValue;
    data.itcTaxableValue = s.itcTaxableValue;
    data.netTotal = s.netTotal;
    return data;
}
