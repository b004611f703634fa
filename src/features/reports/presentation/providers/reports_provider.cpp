/*
 * Holds the state behind the reports screen: the chosen report and period, the figures last read,
 * and the loading and error status. A new report or period emits changed and calls
 * loadActiveReport(), which has the database worker run read(); the answer comes back to take(),
 * which stores the figures, or to fail(), which records the reason. The export builds its table
 * from the stored figures and does not query the report again. clear() empties the state when the
 * business changes.
 */
#include "features/reports/presentation/providers/reports_provider.h"

#include "core/database/app_database.h"
#include "core/database/derived_tables.h"
#include "core/platform/clock.h"
#include "core/platform/platform.h"
#include "core/providers/business_data_hub.h"
#include "core/utils/financial_year_util.h"
#include "features/gst/data/gst_report_repository.h"
#include "features/reports/data/report_csv_exporter.h"
#include "features/reports/presentation/models/report_tables.h"
#include "features/reports/presentation/providers/report_group.h"

#include <QDebug>
#include <QStringList>

#include <algorithm>
#include <exception>
#include <utility>

namespace {
// These ids must equal those in the report catalogue. Reports with other ids have no figures read
// here and are exported as a placeholder row.
const QString kGstSummary = QStringLiteral("gst_summary");
const QString kGstr1 = QStringLiteral("gstr1");
const QString kGstr3b = QStringLiteral("gstr3b");
const QString kDocumentSummary = QStringLiteral("document_summary");
} // namespace

ReportsProvider::ReportsProvider(QObject* parent) : QObject(parent) {
    // Not reloaded after a pull, but one business's figures must never show in another.
    BusinessDataHub::instance().registerHolder(
        BusinessDataHub::ReloadOrder::BusinessChangeOnly, this, [this] { loadActiveReport(); },
        [this] { clear(); });
    // A sale adds to the GST figures of its period.
    BusinessDataHub::instance().followBills(this);
    loadActiveReport();
}

void ReportsProvider::selectReport(const QString& id) {
    // Choosing the current report again does nothing; reading it anew is done by calling
    // loadActiveReport() directly.
    if (id == _selectedReportId)
        return;
    _selectedReportId = id;
    emit changed();
    loadActiveReport();
}

void ReportsProvider::setDatePreset(DatePreset preset) {
    // Custom is let through even when it is already set, because its dates can differ while the
    // preset stays the same.
    if (preset == _datePreset && preset != DatePreset::custom)
        return;
    _datePreset = preset;
    emit changed();
    loadActiveReport();
}

void ReportsProvider::setCustomDateRange(const QDate& start, const QDate& end) {
    // The two days may come in either order: 20 May and 5 May become 5 May to 20 May. Both are
    // stored at midnight, and forPreset() extends the last one to the end of its day.
    const auto [first, last] = std::minmax(start, end);
    _datePreset = DatePreset::custom;
    _customDateRange = ReportDateRange{QDateTime(first, QTime(0, 0)), QDateTime(last, QTime(0, 0))};
    emit changed();
    loadActiveReport();
}

// No load is needed, because a GSTR-1 load fills the tables of all its tabs. The index also
// decides which table the export writes.
void ReportsProvider::setGstr1TabIndex(int index) {
    _gstr1TabIndex = index;
    emit changed();
}

// Worked out from the clock at each call, so the answer can change at midnight while the figures
// held are still those of the day before.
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
    // The range, id and label are taken once, before the read starts. The user may choose another
    // report or period meanwhile, and the answer must be filed under what was asked for.
    const ReportDateRange range = activeDateRange();
    const QString reportId = _selectedReportId;
    const QString period = range.label();
    const bool gst = isGstReport();
    try {
        // The day summaries are brought up to date here, as writes are: the worker's reader never
        // writes, and sums what is stale in its own moment of the file from the lines.
        if (gst)
            DerivedTables::refreshSaleDays(*AppDatabase::instance().database());
    } catch (const std::exception& e) {
        // The read before this load must not answer under the failure.
        _read.drop();
        fail(QString::fromUtf8(e.what()));
        return;
    }
    // The first function captures plain values and not this, so the read touches no member of the
    // provider. The financial year is that of the range's first day. The second function receives
    // the answer and is the one that changes the state.
    _read.start(
        this,
        [reportId, start = ReportDateRange::formatDate(range.start),
         end = ReportDateRange::formatDate(range.end),
         financialYear = FinancialYearUtil::getFinancialYear(range.start)] {
            return read(reportId, start, end, financialYear);
        },
        [this, reportId, period, gst](DatabaseWorker::Answer<Figures> answer) {
            // An answer without a value is a failed read, and the figures stored earlier stay as
            // they were.
            if (!answer.value) {
                fail(answer.error);
                return;
            }
            take(reportId, std::move(*answer.value));
            // Noted just after the figures are stored, so the export can name the period they
            // belong to even if the chosen one has moved on.
            if (gst)
                _loadedPeriods.insert(reportId, period);
            // The flag is cleared after the figures are in place and before the signal, so
            // listeners see both together.
            _isLoading = false;
            emit changed();
        });
}

// The common end of a failed load, whether bringing the day summaries up to date or the read
// itself failed. Figures from an earlier load are not removed.
void ReportsProvider::fail(const QString& reason) {
    _errorMessage = QStringLiteral("Failed to load report data: ") + reason;
    qWarning().noquote() << "[Reports]" << *_errorMessage;
    _isLoading = false;
    emit changed();
}

// Fills the members of Figures that belong to the given report and leaves the rest empty; an id
// outside the four GST reports gives an empty result. An exception from the repository ends the
// read before anything is returned.
ReportsProvider::Figures ReportsProvider::read(const QString& reportId, const QString& startDate,
                                               const QString& endDate, const QString& financialYear) {
    // A report's figures are all read before any is stored, so a failure never leaves them from two
    // different loads.
    GstReportRepository repository;
    Figures figures;
    // The sale views take every figure from the documents' lines; those still without any are named.
    if (reportId == kGstSummary || reportId == kGstr1 || reportId == kGstr3b)
        figures.linesAwaited = repository.getLinesAwaited(startDate, endDate);
    if (reportId == kGstSummary) {
        figures.gstSummary = repository.getGstSummaryData(startDate, endDate);
    } else if (reportId == kGstr1) {
        figures.b2b = repository.getB2bSalesReport(startDate, endDate);
        figures.b2cLarge = repository.getB2cLargeReport(startDate, endDate);
        figures.b2c = repository.getB2cSalesReport(startDate, endDate);
        figures.hsn = repository.getHsnSummaryReport(startDate, endDate);
        figures.rateWise = repository.getGstRateWiseSummary(startDate, endDate);
        figures.creditNotes = repository.getCreditNoteReport(startDate, endDate);
        figures.creditNotesNetted = repository.getCreditNotesNetted(startDate, endDate);
        figures.nilRated = repository.getNilRatedSupplies(startDate, endDate);
    } else if (reportId == kGstr3b) {
        // The summary's outward value is a copy of this liability's: reading the period a second time
        // for it would double the load.
        figures.taxLiability = repository.getTaxLiabilitySummary(startDate, endDate);
    } else if (reportId == kDocumentSummary) {
        // The financial year stands between the two dates here, unlike in the calls above. All
        // three are strings, so a wrong order would still compile.
        figures.documents = repository.getGstDocumentSummary(startDate, financialYear, endDate);
    }
    return figures;
}

// Stores one report's figures and leaves those of the others from their own last load. After the
// swaps the parameter holds the old figures.
void ReportsProvider::take(const QString& reportId, Figures figures) {
    // The figures replaced change places with the new ones and are freed on the worker: a year's B2B
    // rows hold the window about as long as reading them.
    if (reportId == kGstSummary) {
        std::swap(_gstSummaryData, figures.gstSummary);
    } else if (reportId == kGstr1) {
        _b2bRows.swap(figures.b2b);
        _b2cLargeRows.swap(figures.b2cLarge);
        _b2cRows.swap(figures.b2c);
        _hsnRows.swap(figures.hsn);
        _rateWiseRows.swap(figures.rateWise);
        _creditNoteRows.swap(figures.creditNotes);
        _creditNotesNetted = figures.creditNotesNetted;
        _nilRatedRows.swap(figures.nilRated);
    } else if (reportId == kGstr3b) {
        std::swap(_taxLiabilitySummary, figures.taxLiability);
        // Read after the swap, so it comes from the new summary. The dereference relies on read()
        // having set the summary for this report.
        _gstr3bOutwardTaxable = _taxLiabilitySummary->outwardTaxableValue;
    } else if (reportId == kDocumentSummary) {
        _documentSummaryRows.swap(figures.documents);
    }
    // This member was not swapped, so it still holds the new value. It has to be read before the
    // next line moves the whole struct away.
    _linesAwaited.insert(reportId, figures.linesAwaited);
    DatabaseWorker::instance().discard(std::move(figures));
}

void ReportsProvider::clear() {
    // A read still running belongs to the business before.
    _read.drop();
    // The dropped read will not come back to reset this flag.
    _isLoading = false;
    // The values go in by position, so they must follow the order of the members in Figures, and
    // the two empty places keep the later ones in line. Each std::exchange() hands over the old
    // figures and leaves an empty member behind.
    DatabaseWorker::instance().discard(Figures{
        std::exchange(_gstSummaryData, {}),
        std::exchange(_b2bRows, {}),
        std::exchange(_b2cLargeRows, {}),
        std::exchange(_b2cRows, {}),
        std::exchange(_hsnRows, {}),
        std::exchange(_rateWiseRows, {}),
        std::exchange(_creditNoteRows, {}),
        {},
        std::exchange(_nilRatedRows, {}),
        std::exchange(_taxLiabilitySummary, {}),
        std::exchange(_documentSummaryRows, {}),
        {},
    });
    _linesAwaited.clear();
    _creditNotesNetted = {};
    _gstr3bOutwardTaxable = 0;
    _loadedPeriods.clear();
    _errorMessage.reset();
    emit changed();
}

// Picks the table and title for the chosen report, then the business and the period, and hands
// them to the exporter. For GSTR-1 the title is that of the open tab and not of the report.
ReportCsvExportResult ReportsProvider::exportCurrentReportToCsv() const {
    const ReportItem& item = currentReportItem();
    ReportTable table;
    QString title = item.title;
    if (_selectedReportId == kGstSummary || _selectedReportId == kGstr3b) {
        // The summary matching the chosen report is tested here, because the lines below
        // dereference it. The reports made of row lists have no such test and go on with an empty
        // table.
        if (_selectedReportId == kGstSummary ? !_gstSummaryData : !_taxLiabilitySummary)
            return {QString(), QStringLiteral("No data to export."), false};
        table = _selectedReportId == kGstSummary
                    ? ReportTables::gstSummary(*_gstSummaryData)
                    : ReportTables::gstr3b(*_taxLiabilitySummary, _gstr3bOutwardTaxable);
    } else if (_selectedReportId == kGstr1) {
        table = gstr1Table(_gstr1TabIndex);
        title = gstr1TableTitle(_gstr1TabIndex);
    } else if (_selectedReportId == kDocumentSummary) {
        table = ReportTables::documents(_documentSummaryRows);
    } else {
        table = ReportTables::placeholder(item.title, item.description);
    }
    ReportBusiness business;
    try {
        // A failure to read the business becomes a failed result with its reason, so the page can
        // show it like other outcomes.
        business = ReportBusiness::active();
    } catch (const std::exception& e) {
        return {QString(), QStringLiteral("Failed to export report to CSV: ") + QString::fromUtf8(e.what()),
                false};
    }
    // The period noted when the figures were loaded is used first; the label of the current range
    // stands in when none was noted, as for the placeholder reports.
    return ReportCsvExporter::exportAndOpen(title, business,
                                            _loadedPeriods.value(_selectedReportId, dateRangeLabel()),
                                            table.csvHeader(), table.rows);
}

// An index without a case of its own gives the rate-wise table.
ReportTable ReportsProvider::gstr1Table(int tabIndex) const {
    switch (tabIndex) {
    case b2bTab:
        return ReportTables::b2b(_b2bRows);
    case b2cLargeTab:
        return ReportTables::b2cLarge(_b2cLargeRows);
    case b2cTab:
        return ReportTables::b2c(_b2cRows);
    case hsnTab:
        return ReportTables::hsn(_hsnRows);
    case creditNotesTab:
        return ReportTables::creditNotes(_creditNoteRows);
    case nilRatedTab:
        return ReportTables::nilRated(_nilRatedRows);
    default:
        return ReportTables::rateWise(_rateWiseRows);
    }
}

// Has the same cases and the same default as gstr1Table(), so the title names the table exported
// with it. A new tab needs a case in both.
QString ReportsProvider::gstr1TableTitle(int tabIndex) {
    switch (tabIndex) {
    case b2bTab:
        return QStringLiteral("GSTR-1 B2B Invoices");
    case b2cLargeTab:
        return QStringLiteral("GSTR-1 B2C Large Invoices");
    case b2cTab:
        return QStringLiteral("GSTR-1 B2C Summary");
    case hsnTab:
        return QStringLiteral("GSTR-1 HSN Summary");
    case creditNotesTab:
        return QStringLiteral("GSTR-1 Credit Notes");
    case nilRatedTab:
        return QStringLiteral("GSTR-1 Nil Rated, Exempted and Non-GST");
    default:
        return QStringLiteral("GSTR-1 Rate-Wise Summary");
    }
}
