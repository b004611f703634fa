#include "features/gst/data/gst_report_repository.h"

#include "core/database/app_database.h"
#include "core/database/row_map.h"
#include "core/database/sql_conditions.h"
#include "core/database/sql_connection.h"
#include "core/services/gst_calculation_service.h"
#include "core/services/gst_tax_liability_input.h"
#include "core/utils/financial_year_util.h"
#include "features/gst/data/document_series.h"

#include <QDate>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {
double real(const RowMap& row, const char* column) {
    return row.value(QString::fromUtf8(column)).toDouble();
}
double rounded(const RowMap& row, const char* column) {
    return GstCalculationService::round2(real(row, column));
}
QString text(const RowMap& row, const char* column, const QString& fallback = QString()) {
    const SqlValue v = row.value(QString::fromUtf8(column));
    return v.isNull() ? fallback : v.toText();
}
std::optional<QString> optionalText(const RowMap& row, const char* column) {
    const SqlValue v = row.value(QString::fromUtf8(column));
    return v.isNull() ? std::nullopt : std::optional<QString>(v.toText());
}
// Sale lines of live sales in the period, the rows of every GSTR-1 table but B2B.
SqlConditions liveSaleLines(const QString& startDate, const QString& endDate) {
    SqlConditions c;
    return c.add(QStringLiteral("s.deleted_at IS NULL"))
        .add(QStringLiteral("si.deleted_at IS NULL"))
        .period(QStringLiteral("s.sale_date"), startDate, endDate);
}

// The line totals every grouped sales table selects, read back by readLineSums.
const QString kLineSums =
    QStringLiteral("SUM(si.taxable_value) AS total_taxable, SUM(si.cgst_amount) AS total_cgst, "
                   "SUM(si.sgst_amount) AS total_sgst, SUM(si.igst_amount) AS total_igst, "
                   "SUM(si.cess_amount) AS total_cess, SUM(si.total_amount) AS total_value");

template <typename Row> void readLineSums(const RowMap& row, Row& r) {
    r.taxableValue = rounded(row, "total_taxable");
    r.cgstAmount = rounded(row, "total_cgst");
    r.sgstAmount = rounded(row, "total_sgst");
    r.igstAmount = rounded(row, "total_igst");
    r.cessAmount = rounded(row, "total_cess");
    r.totalValue = rounded(row, "total_value");
}

double halfOf(double total) {
    return std::round(total / 2 * 100) / 100;
}

// The tax heads of one side (sales, returns or credit), summed document by document.
struct HeadTotals {
    double taxable = 0;
    double cgst = 0;
    double sgst = 0;
    double igst = 0;
    double cess = 0;

    void splitIntraState(double total) {
        const double cgstShare = halfOf(total);
        cgst += cgstShare;
        sgst += std::round((total - cgstShare) * 100) / 100;
    }
};

bool isInterState(const RowMap& row) {
    return text(row, "supply_type", QStringLiteral("INTRA_STATE")).toUpper() == QStringLiteral("INTER_STATE");
}

void addOutputTax(HeadTotals& totals, const RowMap& row) {
    totals.taxable += real(row, "taxable_amount");
    const double cess = real(row, "cess_amount");
    totals.cess += cess;
    const double fallback = std::max(0.0, real(row, "tax_amount") - cess);
    const double cgst = real(row, "cgst_amount");
    const double sgst = real(row, "sgst_amount");
    const double igst = real(row, "igst_amount");
    if (isInterState(row)) {
        totals.igst += igst > 0 ? igst : fallback;
    } else if (cgst > 0 && sgst > 0 && std::abs(cgst - sgst) < 0.02) {
        totals.cgst += cgst;
        totals.sgst += sgst;
    } else {
        const double sum = cgst + sgst;
        totals.splitIntraState(sum > 0 ? sum : fallback);
    }
}

bool isEligible(const RowMap& row) {
    return text(row, "itc_eligibility", QStringLiteral("ELIGIBLE")).toUpper() == QStringLiteral("ELIGIBLE");
}

// A purchase line's credit per head: the stored credit amounts when there are any, else the line's
// own tax. Lines barred from credit carry none, so their tax is what they would have given.
void addCredit(HeadTotals& totals, const RowMap& row) {
    const double itcCess = real(row, "itc_cess_amount");
    const double cess = itcCess > 0 ? itcCess : real(row, "cess_amount");
    totals.cess += cess;
    const double fallback = std::max(0.0, real(row, "tax_amount") - cess);
    if (isInterState(row)) {
        const double itcIgst = real(row, "itc_igst_amount");
        const double igst = real(row, "igst_amount");
        totals.igst += itcIgst > 0 ? itcIgst : (igst > 0 ? igst : fallback);
        return;
    }
    const double itcCgst = real(row, "itc_cgst_amount");
    const double itcSgst = real(row, "itc_sgst_amount");
    const double cgst = real(row, "cgst_amount");
    const double sgst = real(row, "sgst_amount");
    if (itcCgst > 0 && itcSgst > 0) {
        totals.cgst += itcCgst;
        totals.sgst += itcSgst;
    } else if (cgst > 0 && sgst > 0) {
        totals.cgst += cgst;
        totals.sgst += sgst;
    } else {
        const double sum = cgst + sgst;
        totals.splitIntraState(sum > 0 ? sum : fallback);
    }
}

// A stored credit amount when there is one, else the line's tax of that head.
double eligibleHead(const RowMap& row, const char* creditColumn, const char* taxColumn) {
    const SqlValue credit = row.value(QString::fromUtf8(creditColumn));
    return credit.isNull() ? real(row, taxColumn) : credit.toDouble();
}
} // namespace

std::shared_ptr<SqlConnection> GstReportRepository::_db() {
    return AppDatabase::instance().database();
}

QList<B2bSalesReportRow> GstReportRepository::getB2bSalesReport(const QString& startDate,
                                                                const QString& endDate) {
    SqlConditions c;
    c.add(QStringLiteral("s.deleted_at IS NULL"))
        .add(QStringLiteral("s.customer_gstin IS NOT NULL"))
        .add(QStringLiteral("TRIM(s.customer_gstin) != ''"))
        .period(QStringLiteral("s.sale_date"), startDate, endDate);
    const QList<RowMap> rows = _db()->query(
        QStringLiteral("SELECT s.invoice_number, s.sale_date, s.customer_gstin, "
                       "COALESCE(s.customer_name_snapshot, c.name, 'Registered Customer') AS customer_name, "
                       "s.place_of_supply_state_name, s.total_amount AS invoice_value, s.taxable_amount, "
                       "(SELECT MAX(si.gst_rate) FROM sale_items si WHERE si.sale_id = s.id "
                       "AND si.deleted_at IS NULL) AS max_gst_rate, "
                       "s.cgst_amount, s.sgst_amount, s.igst_amount, s.cess_amount "
                       "FROM sales s LEFT JOIN customers c ON c.id = s.customer_id") +
            c.where() + QStringLiteral(" ORDER BY s.sale_date DESC, s.invoice_number DESC"),
        c.values());
    QList<B2bSalesReportRow> result;
    for (const RowMap& row : rows) {
        B2bSalesReportRow r;
        r.invoiceNumber = text(row, "invoice_number");
        r.saleDate = text(row, "sale_date");
        r.customerGstin = text(row, "customer_gstin");
        r.customerName = text(row, "customer_name");
        r.placeOfSupplyStateName = optionalText(row, "place_of_supply_state_name");
        r.invoiceValue = real(row, "invoice_value");
        r.taxableAmount = real(row, "taxable_amount");
        r.maxGstRate = real(row, "max_gst_rate");
        r.cgstAmount = real(row, "cgst_amount");
        r.sgstAmount = real(row, "sgst_amount");
        r.igstAmount = real(row, "igst_amount");
        r.cessAmount = real(row, "cess_amount");
        result << r;
    }
    return result;
}

QList<B2cSalesReportRow> GstReportRepository::getB2cSalesReport(const QString& startDate,
                                                                const QString& endDate) {
    SqlConditions c = liveSaleLines(startDate, endDate);
    // A GSTIN of blanks only is no registration: such sales are B2C.
    c.add(QStringLiteral("(s.customer_gstin IS NULL OR TRIM(s.customer_gstin) = '')"));
    const QList<RowMap> rows = _db()->query(
        QStringLiteral("SELECT s.place_of_supply_state_name, s.supply_type, si.gst_rate, "
                       "COUNT(DISTINCT s.id) AS invoice_count, "
                       "SUM(si.unit_price * si.quantity) AS gross_amount, ") +
            kLineSums + QStringLiteral(" FROM sale_items si INNER JOIN sales s ON s.id = si.sale_id") +
            c.where() +
            QStringLiteral(" GROUP BY s.place_of_supply_state_name, s.supply_type, si.gst_rate "
                           "ORDER BY s.supply_type ASC, si.gst_rate ASC"),
        c.values());
    QList<B2cSalesReportRow> result;
    for (const RowMap& row : rows) {
        B2cSalesReportRow r;
        r.placeOfSupplyStateName = optionalText(row, "place_of_supply_state_name");
        r.supplyType = text(row, "supply_type", QStringLiteral("INTRA_STATE"));
        r.gstRate = real(row, "gst_rate");
        r.grossAmount = rounded(row, "gross_amount");
        readLineSums(row, r);
        r.invoiceCount = row.value(QStringLiteral("invoice_count")).toInteger();
        result << r;
    }
    return result;
}

QList<HsnSummaryReportRow> GstReportRepository::getHsnSummaryReport(const QString& startDate,
                                                                    const QString& endDate) {
    const SqlConditions c = liveSaleLines(startDate, endDate);
    const QList<RowMap> rows = _db()->query(
        QStringLiteral("SELECT COALESCE(si.hsn_code, p.hsn_code, 'N/A') AS hsn_code, p.name AS product_name, "
                       "p.unit AS uqc, si.gst_rate, SUM(si.quantity) AS total_qty, ") +
            kLineSums +
            QStringLiteral(" FROM sale_items si INNER JOIN sales s ON s.id = si.sale_id "
                           "INNER JOIN products p ON p.id = si.product_id") +
            c.where() +
            QStringLiteral(" GROUP BY COALESCE(si.hsn_code, p.hsn_code, 'N/A'), si.gst_rate "
                           "ORDER BY hsn_code ASC"),
        c.values());
    QList<HsnSummaryReportRow> result;
    for (const RowMap& row : rows) {
        HsnSummaryReportRow r;
        r.hsnCode = text(row, "hsn_code", QStringLiteral("N/A"));
        r.description = text(row, "product_name", QStringLiteral("HSN Group"));
        r.uqc = text(row, "uqc", QStringLiteral("PCS"));
        r.totalQuantity = real(row, "total_qty");
        r.gstRate = real(row, "gst_rate");
        readLineSums(row, r);
        result << r;
    }
    return result;
}

QList<GstRateWiseSummaryRow> GstReportRepository::getGstRateWiseSummary(const QString& startDate,
                                                                        const QString& endDate) {
    const SqlConditions c = liveSaleLines(startDate, endDate);
    const QList<RowMap> rows =
        _db()->query(QStringLiteral("SELECT si.gst_rate, SUM(si.tax_amount) AS total_tax, ") + kLineSums +
                         QStringLiteral(" FROM sale_items si INNER JOIN sales s ON s.id = si.sale_id") +
                         c.where() + QStringLiteral(" GROUP BY si.gst_rate ORDER BY si.gst_rate ASC"),
                     c.values());
    QList<GstRateWiseSummaryRow> result;
    for (const RowMap& row : rows) {
        GstRateWiseSummaryRow r;
        r.gstRate = real(row, "gst_rate");
        readLineSums(row, r);
        r.totalTax =
            row.value(QStringLiteral("total_tax")).isNull()
                ? GstCalculationService::round2(r.cgstAmount + r.sgstAmount + r.igstAmount + r.cessAmount)
                : rounded(row, "total_tax");
        r.totalValue = row.value(QStringLiteral("total_value")).isNull()
                           ? GstCalculationService::round2(r.taxableValue + r.totalTax)
                           : rounded(row, "total_value");
        result << r;
    }
    return result;
}

QList<PurchaseItcReportRow> GstReportRepository::getPurchaseItcReport(const QString& startDate,
                                                                      const QString& endDate) {
    SqlConditions c;
    c.add(QStringLiteral("p.deleted_at IS NULL"))
        .add(QStringLiteral("pi.deleted_at IS NULL"))
        .period(QStringLiteral("p.purchase_date"), startDate, endDate);
    const QList<RowMap> rows = _db()->query(
        QStringLiteral("SELECT COALESCE(p.supplier_name_snapshot, s.name, 'Supplier') AS supplier_name, "
                       "p.supplier_gstin, p.invoice_number, p.purchase_date, pi.hsn_code, pi.taxable_value, "
                       "pi.gst_rate, pi.cgst_amount, pi.sgst_amount, pi.igst_amount, pi.cess_amount, "
                       "pi.itc_eligibility, pi.itc_cgst_amount, pi.itc_sgst_amount, pi.itc_igst_amount, "
                       "pi.itc_cess_amount "
                       "FROM purchase_items pi INNER JOIN purchases p ON p.id = pi.purchase_id "
                       "LEFT JOIN suppliers s ON s.id = p.supplier_id") +
            c.where() + QStringLiteral(" ORDER BY p.purchase_date DESC, p.invoice_number DESC"),
        c.values());
    QList<PurchaseItcReportRow> result;
    for (const RowMap& row : rows) {
        PurchaseItcReportRow r;
        r.supplierName = optionalText(row, "supplier_name");
        r.supplierGstin = optionalText(row, "supplier_gstin");
        r.invoiceNumber = optionalText(row, "invoice_number");
        r.purchaseDate = optionalText(row, "purchase_date");
        r.hsnCode = optionalText(row, "hsn_code");
        r.taxableValue = real(row, "taxable_value");
        r.gstRate = real(row, "gst_rate");
        r.cgstAmount = real(row, "cgst_amount");
        r.sgstAmount = real(row, "sgst_amount");
        r.igstAmount = real(row, "igst_amount");
        r.cessAmount = real(row, "cess_amount");
        r.itcEligibility = optionalText(row, "itc_eligibility");
        if (isEligible(row)) {
            r.eligibleCgst = eligibleHead(row, "itc_cgst_amount", "cgst_amount");
            r.eligibleSgst = eligibleHead(row, "itc_sgst_amount", "sgst_amount");
            r.eligibleIgst = eligibleHead(row, "itc_igst_amount", "igst_amount");
            r.eligibleCess = eligibleHead(row, "itc_cess_amount", "cess_amount");
        }
        r.totalEligibleItc =
            GstCalculationService::round2(r.eligibleCgst + r.eligibleSgst + r.eligibleIgst + r.eligibleCess);
        result << r;
    }
    return result;
}

GstTaxLiabilitySummary GstReportRepository::getTaxLiabilitySummary(const QString& startDate,
                                                                   const QString& endDate) {
    const std::shared_ptr<SqlConnection> db = _db();
    const QString documentColumns = QStringLiteral(
        "id, supply_type, taxable_amount, tax_amount, cgst_amount, sgst_amount, igst_amount, cess_amount");

    HeadTotals sales;
    SqlConditions salesWhere;
    salesWhere.add(QStringLiteral("deleted_at IS NULL"))
        .period(QStringLiteral("sale_date"), startDate, endDate);
    for (const RowMap& row : db->query(QStringLiteral("SELECT ") + documentColumns +
                                           QStringLiteral(" FROM sales") + salesWhere.where(),
                                       salesWhere.values()))
        addOutputTax(sales, row);

    HeadTotals returns;
    SqlConditions returnsWhere;
    returnsWhere.add(QStringLiteral("deleted_at IS NULL"))
        .period(QStringLiteral("return_date"), startDate, endDate);
    for (const RowMap& row : db->query(QStringLiteral("SELECT ") + documentColumns +
                                           QStringLiteral(" FROM sales_returns") + returnsWhere.where(),
                                       returnsWhere.values()))
        addOutputTax(returns, row);

    HeadTotals credit;
    HeadTotals ineligible;
    SqlConditions purchaseWhere;
    purchaseWhere.add(QStringLiteral("p.deleted_at IS NULL"))
        .add(QStringLiteral("pi.deleted_at IS NULL"))
        .period(QStringLiteral("p.purchase_date"), startDate, endDate);
    for (const RowMap& row : db->query(
             QStringLiteral("SELECT p.supply_type, pi.itc_eligibility, pi.taxable_value, pi.tax_amount, "
                            "pi.cgst_amount, pi.sgst_amount, pi.igst_amount, pi.cess_amount, "
                            "pi.itc_cgst_amount, pi.itc_sgst_amount, pi.itc_igst_amount, pi.itc_cess_amount "
                            "FROM purchase_items pi INNER JOIN purchases p ON p.id = pi.purchase_id") +
                 purchaseWhere.where(),
             purchaseWhere.values())) {
        credit.taxable += real(row, "taxable_value");
        addCredit(isEligible(row) ? credit : ineligible, row);
    }

    GstTaxLiabilityInput input;
    input.itcCgst = GstCalculationService::round2(credit.cgst);
    input.itcSgst = GstCalculationService::round2(credit.sgst);
    input.itcIgst = GstCalculationService::round2(credit.igst);
    input.itcCess = GstCalculationService::round2(credit.cess);
    input.salesCgst = sales.cgst;
    input.salesSgst = sales.sgst;
    input.salesIgst = sales.igst;
    input.salesCess = sales.cess;
    input.returnCgst = returns.cgst;
    input.returnSgst = returns.sgst;
    input.returnIgst = returns.igst;
    input.returnCess = returns.cess;
    input.itcTaxable = GstCalculationService::round2(credit.taxable);
    input.outwardTaxable = GstCalculationService::round2(std::max(0.0, sales.taxable - returns.taxable));
    GstTaxLiabilitySummary summary = GstCalculationService::computeTaxLiabilityAndOffset(input);
    summary.ineligibleItcCgst = GstCalculationService::round2(ineligible.cgst);
    summary.ineligibleItcSgst = GstCalculationService::round2(ineligible.sgst);
    summary.ineligibleItcIgst = GstCalculationService::round2(ineligible.igst);
    summary.ineligibleItcCess = GstCalculationService::round2(ineligible.cess);
    summary.totalIneligibleItc =
        GstCalculationService::round2(summary.ineligibleItcCgst + summary.ineligibleItcSgst +
                                      summary.ineligibleItcIgst + summary.ineligibleItcCess);
    return summary;
}

GstSummaryData GstReportRepository::getGstSummaryData(const QString& startDate, const QString& endDate) {
    return GstSummaryData::fromTaxLiability(getTaxLiabilitySummary(startDate, endDate));
}

QList<GstDocumentSummaryRow> GstReportRepository::getGstDocumentSummary(const QString& startDate,
                                                                        const QString& financialYearLabel,
                                                                        const QString& endDate) {
    const std::shared_ptr<SqlConnection> db = _db();
    // A period from one financial year into the next would lose the part outside the label's year.
    const QDate start = QDate::fromString(startDate, Qt::ISODate);
    const QDate end = QDate::fromString(endDate, Qt::ISODate);
    const bool crossesYears =
        start.isValid() && end.isValid() &&
        FinancialYearUtil::getFinancialYear(start) != FinancialYearUtil::getFinancialYear(end);

    SqlConditions c;
    // Purchase bills are numbered here too, but they are inward documents.
    c.add(QStringLiteral("source_table IN ('sales', 'sales_returns')"))
        .addIfGiven(QStringLiteral("financial_year = ?"), crossesYears ? QString() : financialYearLabel)
        .period(QStringLiteral("document_date"), startDate, endDate);
    const QList<RowMap> rows = db->query(
        QStringLiteral("SELECT document_type, COALESCE(series, 'GEN') AS series, "
                       "MIN(document_number) AS from_num, MAX(document_number) AS to_num, "
                       "COUNT(*) AS total_issued, "
                       "SUM(CASE WHEN status = 'CANCELLED' THEN 1 ELSE 0 END) AS cancelled_count "
                       "FROM gst_documents") +
            c.where() +
            QStringLiteral(
                " GROUP BY document_type, COALESCE(series, 'GEN') ORDER BY document_type ASC, series ASC"),
        c.values());

    QList<GstDocumentSummaryRow> result;
    for (const RowMap& row : rows) {
        GstDocumentSummaryRow r;
        r.documentType = text(row, "document_type", QStringLiteral("TAX_INVOICE"));
        r.series = text(row, "series", QStringLiteral("GEN"));
        r.fromNumber = text(row, "from_num", QStringLiteral("-"));
        r.toNumber = text(row, "to_num", QStringLiteral("-"));
        r.totalIssued = row.value(QStringLiteral("total_issued")).toInteger();
        r.cancelledCount = row.value(QStringLiteral("cancelled_count")).toInteger();
        result << r;
    }
    if (!rows.isEmpty())
        return result;

    // One row per series, like the register: a series is the prefix with a device's code, or the bare
    // prefix for numbers written in the older dated form.
    const auto fallback = [&](const QString& table, const QString& number, const QString& dateColumn,
                              const QString& type, DocumentSeries::Kind kind) {
        SqlConditions where;
        where.add(QStringLiteral("deleted_at IS NULL")).period(dateColumn, startDate, endDate);
        const QString series = DocumentSeries::seriesSql(number, kind);
        const QList<RowMap> found =
            db->query(QStringLiteral("SELECT %1 AS series, MIN(%2) AS min_num, MAX(%2) AS max_num, "
                                     "COUNT(*) AS total_issued FROM %3")
                              .arg(series, number, table) +
                          where.where() + QStringLiteral(" GROUP BY 1 ORDER BY 1"),
                      where.values());
        for (const RowMap& group : found) {
            GstDocumentSummaryRow r;
            r.documentType = type;
            r.series = group.value(QStringLiteral("series")).toText();
            r.fromNumber = text(group, "min_num", QStringLiteral("-"));
            r.toNumber = text(group, "max_num", QStringLiteral("-"));
            r.totalIssued = group.value(QStringLiteral("total_issued")).toInteger();
            result << r;
        }
    };
    fallback(QStringLiteral("sales"), QStringLiteral("invoice_number"), QStringLiteral("sale_date"),
             QStringLiteral("TAX_INVOICE"), DocumentSeries::Kind::saleInvoice);
    fallback(QStringLiteral("sales_returns"), QStringLiteral("COALESCE(credit_note_number, return_number)"),
             QStringLiteral("return_date"), QStringLiteral("CREDIT_NOTE"), DocumentSeries::Kind::creditNote);
    return result;
}
