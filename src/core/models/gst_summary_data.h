#pragma once

#include "core/models/gst_set_off.h"

struct GstTaxLiabilitySummary;

// The figures of the GST summary screen: those of the period's tax-liability set-off, without the
// per-head net positions.
struct GstSummaryData : GstSetOff {
    double outwardTaxableValue = 0;
    double itcTaxableValue = 0;
    double netTotal = 0;

    static GstSummaryData fromTaxLiability(const GstTaxLiabilitySummary& summary);
};
