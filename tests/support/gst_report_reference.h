#pragma once

#include "core/models/b2b_sales_report_row.h"
#include "core/models/b2c_large_report_row.h"
#include "core/models/b2c_sales_report_row.h"
#include "core/models/credit_note_report_row.h"
#include "core/models/gst_rate_wise_summary_row.h"
#include "core/models/hsn_summary_report_row.h"
#include "core/models/nil_rated_supply_row.h"
#include "core/services/gst_tax_liability_summary.h"

#include <QList>
#include <QString>

class SqlConnection;

// The GST report tables computed straight from the documents, each by one query over the period's
// lines (and one over its credit notes' lines, which the HSN and rate-wise tables are net of), read
// back through row maps, without the per-day summaries or the covering indexes. Tests compare the
// reports with it; the benchmark runs it beside them.
namespace GstReportReference {
QList<B2bSalesReportRow> b2b(SqlConnection& db, const QString& startDate, const QString& endDate);
QList<B2cLargeReportRow> b2cLarge(SqlConnection& db, const QString& startDate, const QString& endDate);
QList<B2cSalesReportRow> b2c(SqlConnection& db, const QString& startDate, const QString& endDate);
QList<HsnSummaryReportRow> hsn(SqlConnection& db, const QString& startDate, const QString& endDate);
QList<GstRateWiseSummaryRow> rateWise(SqlConnection& db, const QString& startDate, const QString& endDate);
QList<CreditNoteReportRow> creditNotes(SqlConnection& db, const QString& startDate, const QString& endDate);
QList<NilRatedSupplyRow> nilRated(SqlConnection& db, const QString& startDate, const QString& endDate);
GstTaxLiabilitySummary taxLiability(SqlConnection& db, const QString& startDate, const QString& endDate);
} // namespace GstReportReference
