/*
 * Lays the figures of one calculated line out as named values on a row the caller has already
 * begun. It works nothing out and rounds nothing: amounts go in just as the calculation left them,
 * so they must be final before this is called.
 */
#include "features/gst/data/gst_line_columns.h"

#include "core/database/row_map.h"
#include "core/services/gst_line_calculation_result.h"

void GstLineColumns::append(RowMap& row, const GstLineCalculationResult& line) {
    // The discount type goes in through value(), while the other fields are handed over as they
    // are.
    row.set(QStringLiteral("discount_type"), line.discountType.value());
    row.set(QStringLiteral("discount_value"), line.discountValue);
    row.set(QStringLiteral("discount_amount"), line.discountAmount);
    row.set(QStringLiteral("taxable_value"), line.taxableValue);
    row.set(QStringLiteral("gst_rate"), line.gstRate);
    row.set(QStringLiteral("cgst_rate"), line.cgstRate);
    row.set(QStringLiteral("cgst_amount"), line.cgstAmount);
    row.set(QStringLiteral("sgst_rate"), line.sgstRate);
    row.set(QStringLiteral("sgst_amount"), line.sgstAmount);
    row.set(QStringLiteral("igst_rate"), line.igstRate);
    row.set(QStringLiteral("igst_amount"), line.igstAmount);
    row.set(QStringLiteral("cess_rate"), line.cessRate);
    row.set(QStringLiteral("cess_amount"), line.cessAmount);
    row.set(QStringLiteral("tax_amount"), line.taxAmount);
    row.set(QStringLiteral("total_amount"), line.totalAmount);
}
