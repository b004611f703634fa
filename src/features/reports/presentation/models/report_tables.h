#pragma once

#include "features/reports/presentation/models/report_table.h"

#include <QList>

struct B2bSalesReportRow;
struct B2cLargeReportRow;
struct B2cSalesReportRow;
struct CreditNoteReportRow;
struct GstDocumentSummaryRow;
struct GstRateWiseSummaryRow;
struct GstSummaryData;
struct GstTaxLiabilitySummary;
struct HsnSummaryReportRow;
struct NilRatedSupplyRow;

// The tables of the GST reports, built once from the loaded figures: the export writes them as they
// stand and the report views show them, or a turned or cut view of them, so a figure on screen is
// always the figure in the file.
class ReportTables {
public:
    static ReportTable gstSummary(const GstSummaryData& data);
    static ReportTable gstr3b(const GstTaxLiabilitySummary& summary, double outwardTaxable);
    static ReportTable b2b(const QList<B2bSalesReportRow>& rows);
    static ReportTable b2cLarge(const QList<B2cLargeReportRow>& rows);
    static ReportTable b2c(const QList<B2cSalesReportRow>& rows);
    static ReportTable hsn(const QList<HsnSummaryReportRow>& rows);
    static ReportTable rateWise(const QList<GstRateWiseSummaryRow>& rows);
    // Registered buyers' notes (GSTIN shown) and unregistered buyers' notes on large invoices ("-"),
    // told apart in the first column.
    static ReportTable creditNotes(const QList<CreditNoteReportRow>& rows);
    // The four rows of nil-rated, exempted and non-GST supplies, a column for each kind.
    static ReportTable nilRated(const QList<NilRatedSupplyRow>& rows);
    static ReportTable documents(const QList<GstDocumentSummaryRow>& rows);
    // The one row naming a report that has no figures of its own here.
    static ReportTable placeholder(const QString& title, const QString& description);

    // The summary by tax head: output tax, credit, set-off, cash and closing credit, with the total.
    static ReportTable gstSummaryComponents(const ReportTable& summary);
    // GSTR-3B tables 3.1, 4 and 6.1 as the return lays them out.
    static ReportTable gstr3bOutward(const ReportTable& gstr3b);
    static ReportTable gstr3bCredit(const ReportTable& gstr3b);
    static ReportTable gstr3bPayment(const ReportTable& gstr3b);
};
