/*
 * Shows a bill's totals as rows addressed by key: the constructor adds them once, and setFigures()
 * fills them and hides the tax heads that do not apply. The keys in both places have to match.
 */
#include "features/purchase/presentation/widgets/purchase_tax_summary.h"

#include "core/services/gst_invoice_summary_result.h"

namespace {
constexpr double kNothing = 0.001;
} // namespace

PurchaseTaxSummary::PurchaseTaxSummary(QWidget* parent) : AmountRows(parent) {
    setObjectName(QStringLiteral("purchase_totals"));
    addRow(QStringLiteral("taxable"), QStringLiteral("Taxable Value:"));
    addRow(QStringLiteral("cgst"), QStringLiteral("CGST:"), Style::muted);
    addRow(QStringLiteral("sgst"), QStringLiteral("SGST:"), Style::muted);
    addRow(QStringLiteral("igst"), QStringLiteral("IGST:"), Style::muted);
    addRow(QStringLiteral("cess"), QStringLiteral("Cess:"), Style::muted);
    addRow(QStringLiteral("tax"), QStringLiteral("GST Tax Total:"));
    addDivider();
    addRow(QStringLiteral("total"), QStringLiteral("Grand Total:"), Style::total);
}

void PurchaseTaxSummary::setFigures(const GstInvoiceSummaryResult& figures) {
    setAmount(QStringLiteral("taxable"), figures.taxableValue);
    // CGST and SGST appear as a pair: amounts of 9 and 0 show both rows.
    const bool split = figures.cgstAmount > kNothing || figures.sgstAmount > kNothing;
    setAmount(QStringLiteral("cgst"), figures.cgstAmount);
    setAmount(QStringLiteral("sgst"), figures.sgstAmount);
    setAmount(QStringLiteral("igst"), figures.igstAmount);
    setAmount(QStringLiteral("cess"), figures.cessAmount);
    // Visibility is set both ways, so a head hidden by earlier figures comes back when it applies.
    setRowVisible(QStringLiteral("cgst"), split);
    setRowVisible(QStringLiteral("sgst"), split);
    setRowVisible(QStringLiteral("igst"), figures.igstAmount > kNothing);
    setRowVisible(QStringLiteral("cess"), figures.cessAmount > kNothing);
    setAmount(QStringLiteral("tax"), figures.taxAmount);
    setAmount(QStringLiteral("total"), figures.grandTotal);
}
