/*
 * Sums a period's tax by head and feeds the sums to the set-off calculation. Sales and credit
 * notes share one rule for choosing their heads, purchase lines have another that prefers the
 * stored credit amounts. Both fall back to splitting a total when the stored heads cannot be used.
 * Documents are added first, and the summary then reads the sums without changing them.
 */
#include "features/gst/data/gst_liability_totals.h"

#include "core/services/gst_calculation_service.h"

#include <QString>

#include <algorithm>
#include <cmath>

namespace {
double halfOf(double total) {
    return std::round(total / 2 * 100) / 100;
}
} // namespace

bool GstLiabilityTotals::isInterState(const QString& supplyType) {
    return supplyType.toUpper() == QLatin1String("INTER_STATE");
}

// Any other text counts as not eligible, so the default for a missing value has to be filled in
// before the call.
bool GstLiabilityTotals::isEligible(const QString& eligibility) {
    return eligibility.toUpper() == QLatin1String("ELIGIBLE");
}

void GstLiabilityTotals::Heads::splitIntraState(double total) {
    const double cgstShare = halfOf(total);
    cgst += cgstShare;
    // SGST takes the remainder instead of a second rounded half, so the two add up to the total:
    // 0.25 gives 0.13 and 0.12, not 0.13 twice.
    sgst += std::round((total - cgstShare) * 100) / 100;
}

void GstLiabilityTotals::Heads::addOutput(const GstOutputDocument& d) {
    cess += d.cess;
    // The tax includes the cess, which has been added on its own above. Tax 100 with cess 10
    // leaves 90 for the other heads.
    const double fallback = std::max(0.0, d.tax - d.cess);
    if (d.interState) {
        igst += d.igst > 0 ? d.igst : fallback;
    } else if (d.cgst > 0 && d.sgst > 0 && std::abs(d.cgst - d.sgst) < 0.02) {
        cgst += d.cgst;
        sgst += d.sgst;
    } else {
        // Heads that are missing or too far apart are pooled and halved: 60 and 30 become 45 and
        // 45. With both at zero the fallback is split.
        const double sum = d.cgst + d.sgst;
        splitIntraState(sum > 0 ? sum : fallback);
    }
}

void GstLiabilityTotals::Heads::addAgreeing(const GstOutputDocument& d) {
    cess += d.cess;
    if (d.interState) {
        igst += d.igst;
    } else {
        cgst += d.cgst;
        sgst += d.sgst;
    }
}

void GstLiabilityTotals::Heads::addCredit(const GstCreditLine& line) {
    const double lineCess = line.itcCess > 0 ? line.itcCess : line.cess;
    cess += lineCess;
    const double fallback = std::max(0.0, line.tax - lineCess);
    if (line.interState) {
        igst += line.itcIgst > 0 ? line.itcIgst : (line.igst > 0 ? line.igst : fallback);
        return;
    }
    // Both credit heads must be above zero to be used. With only one stored, the line's own CGST
    // and SGST are tried next, then a split.
    if (line.itcCgst > 0 && line.itcSgst > 0) {
        cgst += line.itcCgst;
        sgst += line.itcSgst;
    } else if (line.cgst > 0 && line.sgst > 0) {
        cgst += line.cgst;
        sgst += line.sgst;
    } else {
        const double sum = line.cgst + line.sgst;
        splitIntraState(sum > 0 ? sum : fallback);
    }
}

void GstLiabilityTotals::addPurchaseLine(const GstCreditLine& line) {
    _credit.taxable += line.taxable;
    (line.eligible ? _credit : _ineligible).addCredit(line);
}

GstTaxLiabilitySummary GstLiabilityTotals::summary() const {
    GstTaxLiabilityInput input;
    input.itcCgst = GstCalculationService::round2(_credit.cgst);
    input.itcSgst = GstCalculationService::round2(_credit.sgst);
    input.itcIgst = GstCalculationService::round2(_credit.igst);
    input.itcCess = GstCalculationService::round2(_credit.cess);
    input.salesCgst = _sales.cgst;
    input.salesSgst = _sales.sgst;
    input.salesIgst = _sales.igst;
    input.salesCess = _sales.cess;
    input.returnCgst = _returns.cgst;
    input.returnSgst = _returns.sgst;
    input.returnIgst = _returns.igst;
    input.returnCess = _returns.cess;
    input.itcTaxable = GstCalculationService::round2(_credit.taxable);
    const auto supplied = [this](std::initializer_list<GstSupplyKind> kinds) {
        double value = 0;
        // The kind's enum value is the index into an array of five, so a further kind needs a
        // larger array.
        for (const GstSupplyKind kind : kinds)
            value += _supplies[std::size_t(kind)];
        return GstCalculationService::round2(value);
    };
    // Credit-note lines come in negative, so 1000 sold and 1200 returned would give -200; the
    // floor makes it 0.
    input.outwardTaxable = std::max(0.0, supplied({GstSupplyKind::taxable}));
    GstTaxLiabilitySummary summary = GstCalculationService::computeTaxLiabilityAndOffset(input);
    // Set after the calculation, so these values are only reported and take no part in the
    // set-off.
    summary.zeroRatedValue = supplied({GstSupplyKind::zeroRated});
    summary.nilRatedExemptValue = supplied({GstSupplyKind::nilRated, GstSupplyKind::exempt});
    summary.nonGstValue = supplied({GstSupplyKind::nonGst});
    summary.ineligibleItcCgst = GstCalculationService::round2(_ineligible.cgst);
    summary.ineligibleItcSgst = GstCalculationService::round2(_ineligible.sgst);
    summary.ineligibleItcIgst = GstCalculationService::round2(_ineligible.igst);
    summary.ineligibleItcCess = GstCalculationService::round2(_ineligible.cess);
    summary.totalIneligibleItc =
        GstCalculationService::round2(summary.ineligibleItcCgst + summary.ineligibleItcSgst +
                                      summary.ineligibleItcIgst + summary.ineligibleItcCess);
    return summary;
}
