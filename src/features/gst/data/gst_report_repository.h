#pragma once

#include "core/models/b2b_sales_report_row.h"
#include "core/models/b2c_large_report_row.h"
#include "core/models/b2c_sales_report_row.h"
#include "core/models/credit_note_report_row.h"
#include "core/models/credit_notes_netted.h"
#include "core/models/gst_document_summary_row.h"
#include "core/models/gst_lines_awaited.h"
#include "core/models/gst_rate_wise_summary_row.h"
#include "core/models/gst_summary_data.h"
#include "core/models/hsn_summary_report_row.h"
#include "core/models/nil_rated_supply_row.h"
#include "core/models/purchase_itc_report_row.h"
#include "core/services/gst_tax_liability_summary.h"

#include <QList>
#include <QString>

#include <memory>

class SqlConnection;

// Reads the GST report figures of a period from the active business's file. Dates are yyyy-MM-dd;
// an empty text leaves that side of the period open. Keeps nothing between calls, and lets database
// errors reach the caller.
class GstReportRepository {
public:
    // B2B, B2C large, B2C and the credit notes list the taxable supplies at a rate above 0 only; the
    // HSN and rate-wise summaries every supply. Every view takes a document's value and tax from its
    // live lines, and leaves out one whose lines have not come in (getLinesAwaited counts them).
    // One row per invoice and GST rate, newest invoice first, its rates in ascending order.
    QList<B2bSalesReportRow> getB2bSalesReport(const QString& startDate, const QString& endDate);
    // The large inter-state invoices to unregistered buyers (B2cLargeInvoice), in the same form.
    QList<B2cLargeReportRow> getB2cLargeReport(const QString& startDate, const QString& endDate);
    // The other sales to unregistered buyers by place of supply, supply type and rate, net of the
    // period's notes to unregistered buyers on them.
    QList<B2cSalesReportRow> getB2cSalesReport(const QString& startDate, const QString& endDate);
    // The HSN and rate-wise summaries are net of the period's credit notes, as the tax liability is.
    QList<HsnSummaryReportRow> getHsnSummaryReport(const QString& startDate, const QString& endDate);
    QList<GstRateWiseSummaryRow> getGstRateWiseSummary(const QString& startDate, const QString& endDate);
    // One row per credit note of the period and GST rate: registered buyers' notes first, then the
    // unregistered buyers' notes on large invoices, each newest first.
    QList<CreditNoteReportRow> getCreditNoteReport(const QString& startDate, const QString& endDate);
    // The period's notes that getCreditNoteReport leaves out, counted by the table they are netted in.
    CreditNotesNetted getCreditNotesNetted(const QString& startDate, const QString& endDate);
    // The four rows of nil-rated, exempt and non-GST supplies, in the return's order, net of the
    // period's credit notes on them.
    QList<NilRatedSupplyRow> getNilRatedSupplies(const QString& startDate, const QString& endDate);
    QList<PurchaseItcReportRow> getPurchaseItcReport(const QString& startDate, const QString& endDate);
    GstTaxLiabilitySummary getTaxLiabilitySummary(const QString& startDate, const QString& endDate);
    GstSummaryData getGstSummaryData(const QString& startDate, const QString& endDate);
    // The period's live sales and credit notes that have no live line yet.
    GstLinesAwaited getLinesAwaited(const QString& startDate, const QString& endDate);
    // Outward documents only (invoices and credit notes). The financial-year label narrows the count
    // unless the period runs into another financial year, where the dates alone decide.
    QList<GstDocumentSummaryRow> getGstDocumentSummary(const QString& startDate,
                                                       const QString& financialYearLabel,
                                                       const QString& endDate);

private:
    std::shared_ptr<SqlConnection> _db();
};
