#pragma once

#include "core/models/gst_set_off.h"

// The tax liability of a period and its set-off against input tax credit (GSTR-3B).
struct GstTaxLiabilitySummary : GstSetOff {
    // Tax on purchase lines barred from credit (GSTR-3B table 4(B)); not part of the set-off.
    double ineligibleItcCgst = 0;
    double ineligibleItcSgst = 0;
    double ineligibleItcIgst = 0;
    double ineligibleItcCess = 0;
    double totalIneligibleItc = 0;
    // The outward supplies of table 3.1, each net of its credit notes: (a) taxable other than
    // zero-rated, nil-rated and exempt (not below 0), then (b) zero-rated, (c) nil-rated (a taxable
    // supply at 0 % too) and exempt, (e) non-GST, which go below 0 when a period credits more of
    // them than it supplies, as the table of nil-rated, exempt and non-GST supplies does. Only (a)
    // carries the output tax.
    double outwardTaxableValue = 0;
    double zeroRatedValue = 0;
    double nilRatedExemptValue = 0;
    double nonGstValue = 0;
    double itcTaxableValue = 0;
    // Cash still to pay when there is any, else the credit carried forward as a negative number
    // (a negative zero when both are 0).
    double netCgst = 0;
    double netSgst = 0;
    double netIgst = 0;
    double netCess = 0;
    double netTotal = 0;
};
