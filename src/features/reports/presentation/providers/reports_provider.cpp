#include "features/reports/presentation/providers/reports_provider.h"

#include "core/platform/clock.h"
#include "core/platform/platform.h"
#include "core/providers/business_data_hub.h"
#include "core/utils/financial_year_util.h"
#include "features/reports/data/report_csv_exporter.h"
#include "features/reports/presentation/providers/report_group.h"

#include <QDebug>
#include <QStringList>

#include <algorithm>
#include <exception>
#include <utility>

namespace {
using Row = ReportCsvExporter::Row;

const QString kGstSummary = QStringLiteral("gst_summary");
const QString kGstr1 = QStringLiteral("gstr1");
const QString kGstr3b = QStringLiteral("gstr3b");
const QString kDocumentSummary = QStringLiteral("document_summary");

// A table to export: its header and its rows.
struct CsvTable {
    QStringList header;
    QList<Row> rows;
};

CsvTable gstSummaryTable(const GstSummaryData& d) {
    return {{QStringLiteral("Metric / Component"), QStringLiteral("Taxable Turnover (₹)"),
             QStringLiteral("CGST (₹)"), QStringLiteral("SGST (₹)"), QStringLiteral("IGST (₹)"),
             QStringLiteral("Cess (₹)"), QStringLiteral("Total Amount (₹)")},
            {
                {"Taxable Outward Supplies (Sales)", d.outwardTaxableValue, d.outputCgst, d.outputSgst,
                 d.outputIgst, d.outputCess, d.totalOutputTax},
                {"Eligible Inward Supplies (ITC)", d.itcTaxableValue, d.itcCgst, d.itcSgst, d.itcIgst,
                 d.itcCess, d.totalItc},
                {"Paid via ITC Offset", "-", d.paidViaItcCgst, d.paidViaItcSgst, d.paidViaItcIgst,
                 d.paidViaItcCess, d.totalPaidViaItc},
                {"Net Tax Payable in Cash", "-", d.cashPayableCgst, d.cashPayableSgst, d.cashPayableIgst,
                 d.cashPayableCess, d.totalCashPayable},
                {"Closing ITC Carried Forward", "-", d.closingItcCgst, d.closingItcSgst, d.closingItcIgst,
                 d.closingItcCess, d.totalClosingItc},
            }};
}

// The heads run IGST, CGST, SGST, cess here, as on the return itself.
CsvTable gstr3bTable(const GstTaxLiabilitySummary& s, double outwardTaxable) {
    return {
        {QStringLiteral("Table / Section"), QStringLiteral("Taxable Value (₹)"),
         QStringLiteral("Integrated Tax (₹)"), QStringLiteral("Central Tax (₹)"),
         QStringLiteral("State Tax (₹)"), QStringLiteral("Cess (₹)"), QStringLiteral("Total (₹)")},
        {
            {"3.1 Outward Taxable Supplies", outwardTaxable > 0 ? outwardTaxable : s.outwardTaxableValue,
             s.outputIgst, s.outputCgst, s.outputSgst, s.outputCess, s.totalOutputTax},
            {"4(A) Eligible ITC (Purchases)", "-", s.itcIgst, s.itcCgst, s.itcSgst, s.itcCess, s.totalItc},
            {"4(B) Ineligible ITC", "-", 0.0, 0.0, 0.0, 0.0, 0.0},
            {"6.1 Paid via ITC Offset", "-", s.paidViaItcIgst, s.paidViaItcCgst, s.paidViaItcSgst,
             s.paidViaItcCess, s.totalPaidViaItc},
            {"6.1 Net Tax Payable in Cash", "-", s.cashPayableIgst, s.cashPayableCgst, s.cashPayableSgst,
             s.cashPayableCess, s.totalCashPayable},
            {"Closing ITC Carried Forward", "-", s.closingItcIgst, s.closingItcCgst, s.closingItcSgst,
             s.closingItcCess, s.totalClosingItc},
        }};
}

CsvTable b2bTable(const QList<B2bSalesReportRow>& list) {
    CsvTable table{{QStringLiteral("Invoice #"), QStringLiteral("Date"), QStringLiteral("Customer GSTIN"),
                    QStringLiteral("Customer Name"), QStringLiteral("Place of Supply"),
                    QStringLiteral("Taxable Value"), QStringLiteral("GST Rate %"), QStringLiteral("CGST"),
                    QStringLiteral("SGST"), QStringLiteral("IGST"), QStringLiteral("Cess"),
                    QStringLiteral("Invoice Value")},
                   {}};
    for (const B2bSalesReportRow& r : list)
        table.rows.append({r.invoiceNumber, r.saleDate, r.customerGstin, r.customerName,
                           r.placeOfSupplyStateName.value_or(QStringLiteral("-")), r.taxableAmount,
                           r.maxGstRate, r.cgstAmount, r.sgstAmount, r.igstAmount, r.cessAmount,
                           r.invoiceValue});
    return table;
}

CsvTable b2cTable(const QList<B2cSalesReportRow>& list) {
    CsvTable table{{QStringLiteral("Place of Supply"), QStringLiteral("Supply Type"),
                    QStringLiteral("GST Rate %"), QStringLiteral("Invoice Count"),
                    QStringLiteral("Gross Amount"), QStringLiteral("Taxable Value"), QStringLiteral("CGST"),
                    QStringLiteral("SGST"), QStringLiteral("IGST"), QStringLiteral("Cess"),
                    QStringLiteral("Total Value")},
                   {}};
    for (const B2cSalesReportRow& r : list)
        table.rows.append({r.placeOfSupplyStateName.value_or(QStringLiteral("State POS")), r.supplyType,
                           r.gstRate, r.invoiceCount, r.grossAmount, r.taxableValue, r.cgstAmount,
                           r.sgstAmount, r.igstAmount, r.cessAmount, r.totalValue});
    return table;
}

CsvTable hsnTable(const QList<HsnSummaryReportRow>& list) {
    CsvTable table{{QStringLiteral("HSN Code"), QStringLiteral("Description"), QStringLiteral("UQC"),
                    QStringLiteral("Total Quantity"), QStringLiteral("Taxable Value"),
                    QStringLiteral("GST Rate %"), QStringLiteral("CGST"), QStringLiteral("SGST"),
                    QStringLiteral("IGST"), QStringLiteral("Cess"), QStringLiteral("Total Value")},
                   {}};
    for (const HsnSummaryReportRow& r : list)
        table.rows.append({r.hsnCode, r.description, r.uqc, r.totalQuantity, r.taxableValue, r.gstRate,
                           r.cgstAmount, r.sgstAmount, r.igstAmount, r.cessAmount, r.totalValue});
    return table;
}

CsvTable rateWiseTable(const QList<GstRateWiseSummaryRow>& list) {
    CsvTable table{{QStringLiteral("GST Rate %"), QStringLiteral("Taxable Value"), QStringLiteral("CGST"),
                    QStringLiteral("SGST"), QStringLiteral("IGST"), QStringLiteral("Cess"),
                    QStringLiteral("Total Tax"), QStringLiteral("Total Value")},
                   {}};
    for (const GstRateWiseSummaryRow& r : list)
        table.rows.append({r.gstRate, r.taxableValue, r.cgstAmount, r.sgstAmount, r.igstAmount, r.cessAmount,
                           r.totalTax, r.totalValue});
    return table;
}

CsvTable documentTable(const QList<GstDocumentSummaryRow>& list) {
    CsvTable table{{QStringLiteral("Nature of Document"), QStringLiteral("Series"),
                    QStringLiteral("From Serial #"), QStringLiteral("To Serial #"),
                    QStringLiteral("Total Issued"), QStringLiteral("Cancelled"),
                    QStringLiteral("Net Documents")},
                   {}};
    for (const GstDocumentSummaryRow& r : list)
        table.rows.append({r.documentType, r.series, r.fromNumber, r.toNumber, r.totalIssued,
                           r.cancelledCount, r.netIssued()});
    return table;
}
} // namespace

ReportsProvider::ReportsProvider(QObject* parent) : QObject(parent) {
    // Not reloaded after a pull, but one business's figures must never show in another.
    BusinessDataHub::instance().registerHolder(
        BusinessDataHub::ReloadOrder::BusinessChangeOnly, this, [this] { loadActiveReport(); },
        [this] { clear(); });
    loadActiveReport();
}

void ReportsProvider::selectReport(const QString& id) {
    if (id == _selectedReportId)
        return;
    _selectedReportId = id;
    emit changed();
    loadActiveReport();
}

void ReportsProvider::setDatePreset(DatePreset preset) {
    if (preset == _datePreset && preset != DatePreset::custom)
        return;
    _datePreset = preset;
    emit changed();
    loadActiveReport();
}

void ReportsProvider::setCustomDateRange(const QDate& start, const QDate& end) {
    const auto [first, last] = std::minmax(start, end);
    _datePreset = DatePreset::custom;
    _customDateRange = ReportDateRange{QDateTime(first, QTime(0, 0)), QDateTime(last, QTime(0, 0))};
    emit changed();
    loadActiveReport();
}

void ReportsProvider::setGstr1TabIndex(int index) {
    _gstr1TabIndex = index;
    emit changed();
}

ReportDateRange ReportsProvider::activeDateRange() const {
    return ReportDateRange::forPreset(_datePreset, Platform::clock().now(), _customDateRange);
}

const ReportItem& ReportsProvider::currentReportItem() const {
    return ReportGroup::item(_selectedReportId);
}

bool ReportsProvider::isGstReport() const {
    return _selectedReportId == kGstSummary || _selectedReportId == kGstr1 || _selectedReportId == kGstr3b ||
           _selectedReportId == kDocumentSummary;
}

void ReportsProvider::loadActiveReport() {
    _isLoading = true;
    _errorMessage.reset();
    emit changed();
    const ReportDateRange range = activeDateRange();
    const QString reportId = _selectedReportId;
    try {
        load(reportId, ReportDateRange::formatDate(range.start), ReportDateRange::formatDate(range.end),
             FinancialYearUtil::getFinancialYear(range.start));
        if (isGstReport())
            _loadedPeriods.insert(reportId, range.label());
    } catch (const std::exception& e) {
        _errorMessage = QStringLiteral("Failed to load report data: ") + QString::fromUtf8(e.what());
        qWarning().noquote() << "[Reports]" << *_errorMessage;
    }
    _isLoading = false;
    emit changed();
}

void ReportsProvider::load(const QString& reportId, const QString& startDate, const QString& endDate,
                           const QString& financialYear) {
    // A report's figures are all read before any is stored, so a failure never leaves them from two
    // different loads.
    if (reportId == kGstSummary) {
        _gstSummaryData = _repository.getGstSummaryData(startDate, endDate);
    } else if (reportId == kGstr1) {
        QList<B2bSalesReportRow> b2b = _repository.getB2bSalesReport(startDate, endDate);
        QList<B2cSalesReportRow> b2c = _repository.getB2cSalesReport(startDate, endDate);
        QList<HsnSummaryReportRow> hsn = _repository.getHsnSummaryReport(startDate, endDate);
        QList<GstRateWiseSummaryRow> rateWise = _repository.getGstRateWiseSummary(startDate, endDate);
        _b2bRows = std::move(b2b);
        _b2cRows = std::move(b2c);
        _hsnRows = std::move(hsn);
        _rateWiseRows = std::move(rateWise);
    } else if (reportId == kGstr3b) {
        // The summary's outward value is a copy of this liability's: reading the period a second time
        // for it would double the load.
        _taxLiabilitySummary = _repository.getTaxLiabilitySummary(startDate, endDate);
        _gstr3bOutwardTaxable = _taxLiabilitySummary->outwardTaxableValue;
    } else if (reportId == kDocumentSummary) {
        _documentSummaryRows = _repository.getGstDocumentSummary(startDate, financialYear, endDate);
    }
}

void ReportsProvider::clear() {
    _gstSummaryData.reset();
    _b2bRows.clear();
    _b2cRows.clear();
    _hsnRows.clear();
    _rateWiseRows.clear();
    _taxLiabilitySummary.reset();
    _gstr3bOutwardTaxable = 0;
    _documentSummaryRows.clear();
    _loadedPeriods.clear();
    _errorMessage.reset();
    emit changed();
}

ReportCsvExportResult ReportsProvider::exportCurrentReportToCsv() const {
    const ReportItem& item = currentReportItem();
    CsvTable table;
    if (_selectedReportId == kGstSummary || _selectedReportId == kGstr3b) {
        if (_selectedReportId == kGstSummary ? !_gstSummaryData : !_taxLiabilitySummary)
            return {QString(), QStringLiteral("No data to export."), false};
        table = _selectedReportId == kGstSummary ? gstSummaryTable(*_gstSummaryData)
                                                 : gstr3bTable(*_taxLiabilitySummary, _gstr3bOutwardTaxable);
    } else if (_selectedReportId == kGstr1) {
        switch (_gstr1TabIndex) {
        case b2bTab:
            table = b2bTable(_b2bRows);
            break;
        case b2cTab:
            table = b2cTable(_b2cRows);
            break;
        case hsnTab:
            table = hsnTable(_hsnRows);
            break;
        default:
            table = rateWiseTable(_rateWiseRows);
            break;
        }
    } else if (_selectedReportId == kDocumentSummary) {
        table = documentTable(_documentSummaryRows);
    } else {
        table = {{QStringLiteral("Item"), QStringLiteral("Description"), QStringLiteral("Status")},
                 {{item.title, item.description, "Available in standard modules"}}};
    }
    return ReportCsvExporter::exportAndOpen(
        item.title, _loadedPeriods.value(_selectedReportId, dateRangeLabel()), table.header, table.rows);
}
