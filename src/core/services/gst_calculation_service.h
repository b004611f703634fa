#pragma once

#include "core/enums/discount_type.h"
#include "core/enums/supply_type.h"
#include "core/enums/tax_category.h"
#include "core/services/gst_invoice_summary_result.h"
#include "core/services/gst_line_calculation_result.h"
#include "core/services/gst_tax_liability_input.h"
#include "core/services/gst_tax_liability_summary.h"

#include <QList>
#include <QString>

// The one place GST is computed. Prices are tax-exclusive; rates are percentages (18 means 18 %).
// The order of operations and every rounding step are part of the contract: stored invoices, the
// cloud and the reports must agree to the paisa.
class GstCalculationService {
public:
    // x * 100 rounded to a whole number, halves away from zero, divided by 100. The product is the
    // plain double result with no tolerance, so 2.675 gives 2.68 (267.5) but 1.005 gives 1.0
    // (100.49999999999999). Throws std::domain_error for NaN and infinities.
    static double round2(double x);

    static GstLineCalculationResult calculateLineItem(double quantity, double unitPrice, double gstRate,
                                                      double cessRate, SupplyType supplyType,
                                                      TaxCategory taxCategory);

    // The invoice discount lowers the value of the supply: it is shared over the lines (see
    // shareInvoiceDiscount) and the totals are those of the discounted lines. `invoiceDiscountValue`
    // is a percentage for percentage discounts (cut to 0..100) and an amount for fixed ones (a
    // negative one gives none). Throws std::invalid_argument for a fixed discount when the taxable
    // sum is negative, and for one above the taxable sum: callers refuse such a bill first.
    static GstInvoiceSummaryResult
    calculateInvoiceSummary(const QList<GstLineCalculationResult>& lines,
                            DiscountType invoiceDiscountType = DiscountType::none,
                            double invoiceDiscountValue = 0, bool enableRoundOff = true);

    // A bill's discount (rounded to the paisa) shared over its lines in proportion to their taxable
    // values, in whole paise: each share is the discount's paise times the line's paise over the
    // bill's, rounded half away from zero; what that rounding leaves over goes on the line of the
    // largest taxable value (the first of equals). Each line with a share records it as a fixed
    // discount, its taxable value drops by it and its taxes are worked out again on what is left.
    // Throws std::invalid_argument for a discount below 0 or above the lines' taxable sum.
    static QList<GstLineCalculationResult> shareInvoiceDiscount(const QList<GstLineCalculationResult>& lines,
                                                                double discount);

    // Blank codes give intra-state; "7" and "07" are the same state. The order of the codes does not
    // matter, and they are not checked against the list of states.
    static SupplyType determineSupplyType(const QString& firstStateCode, const QString& secondStateCode);

    static GstTaxLiabilitySummary computeTaxLiabilityAndOffset(const GstTaxLiabilityInput& input);

private:
    // The line's taxes and total from its taxable value and rates.
    static void taxLine(GstLineCalculationResult& line);
};
