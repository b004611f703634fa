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
#include "core/providers/latest_read.h"
#include "core/services/gst_tax_liability_summary.h"
#include "features/reports/data/report_csv_export_result.h"
#include "features/reports/presentation/models/report_table.h"
#include "features/reports/presentation/providers/date_preset.h"
#include "features/reports/presentation/providers/report_date_range.h"
#include "features/reports/presentation/providers/report_item.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

// The reports screen's state: the selected report of the catalogue, the period, and the GST figures
// last loaded for it. Only four reports have figures of their own; the others load nothing. Loaded
// figures stay until a later load of the same report replaces them (also when a load fails), and are
// dropped when the business changes. The figures are read on the database worker; the answer of a load
// that a later one overtook is dropped. Nothing here throws.
class ReportsProvider : public QObject {
    Q_OBJECT
public:
    static constexpr int b2bTab = 0;
    static constexpr int b2cLargeTab = 1;
    static constexpr int b2cTab = 2;
    static constexpr int hsnTab = 3;
    static constexpr int rateWiseTab = 4;
    static constexpr int creditNotesTab = 5;
    static constexpr int nilRatedTab = 6;
    static constexpr int gstr1TabCount = 7;

    // Loads the default report ("gst_summary" for this month) at once.
    explicit ReportsProvider(QObject* parent = nullptr);

    const QString& selectedReportId() const { return _selectedReportId; }
    DatePreset datePreset() const { return _datePreset; }
    const std::optional<ReportDateRange>& customDateRange() const { return _customDateRange; }
    bool isLoading() const { return _isLoading; }
    const std::optional<QString>& errorMessage() const { return _errorMessage; }
    int gstr1TabIndex() const { return _gstr1TabIndex; }

    const std::optional<GstSummaryData>& gstSummaryData() const { return _gstSummaryData; }
    const QList<B2bSalesReportRow>& b2bRows() const { return _b2bRows; }
    const QList<B2cLargeReportRow>& b2cLargeRows() const { return _b2cLargeRows; }
    const QList<B2cSalesReportRow>& b2cRows() const { return _b2cRows; }
    const QList<HsnSummaryReportRow>& hsnRows() const { return _hsnRows; }
    const QList<GstRateWiseSummaryRow>& rateWiseRows() const { return _rateWiseRows; }
    const QList<CreditNoteReportRow>& creditNoteRows() const { return _creditNoteRows; }
    // The period's notes the credit-note table leaves out, netted in B2C Summary or the nil-rated table.
    CreditNotesNetted creditNotesNetted() const { return _creditNotesNetted; }
    const QList<NilRatedSupplyRow>& nilRatedRows() const { return _nilRatedRows; }
    const std::optional<GstTaxLiabilitySummary>& taxLiabilitySummary() const { return _taxLiabilitySummary; }
    double gstr3bOutwardTaxable() const { return _gstr3bOutwardTaxable; }
    const QList<GstDocumentSummaryRow>& documentSummaryRows() const { return _documentSummaryRows; }
    // The documents the selected report's last figures leave out, their lines not having come in.
    GstLinesAwaited linesAwaited() const { return _linesAwaited.value(_selectedReportId); }

    // A different id is stored, announced and loaded; the selected one does nothing.
    void selectReport(const QString& id);
    void loadActiveReport();
    // Reloads when the preset changes, and always for the custom one (its range is kept).
    void setDatePreset(DatePreset preset);
    // Switches to the custom preset with this range (either order) and reloads.
    void setCustomDateRange(const QDate& start, const QDate& end);
    // The GSTR-1 table shown and exported; nothing is reloaded.
    void setGstr1TabIndex(int index);

    // The period of the preset as of the clock's now.
    ReportDateRange activeDateRange() const;
    QString dateRangeLabel() const { return activeDateRange().label(); }
    const ReportItem& currentReportItem() const;
    bool isGstReport() const;

    // Writes the shown report with its last loaded figures to a CSV file and opens it; the state is
    // left as it is.
    ReportCsvExportResult exportCurrentReportToCsv() const;
    // The GSTR-1 table of that tab (rate-wise for any index outside the seven), as shown and exported.
    ReportTable gstr1Table(int tabIndex) const;
    // The name of that table in an exported file's title and name: "GSTR-1 B2B Invoices".
    static QString gstr1TableTitle(int tabIndex);

signals:
    void changed();

private:
    // One report's figures as read on the worker.
    struct Figures {
        std::optional<GstSummaryData> gstSummary;
        QList<B2bSalesReportRow> b2b;
        QList<B2cLargeReportRow> b2cLarge;
        QList<B2cSalesReportRow> b2c;
        QList<HsnSummaryReportRow> hsn;
        QList<GstRateWiseSummaryRow> rateWise;
        QList<CreditNoteReportRow> creditNotes;
        CreditNotesNetted creditNotesNetted;
        QList<NilRatedSupplyRow> nilRated;
        std::optional<GstTaxLiabilitySummary> taxLiability;
        QList<GstDocumentSummaryRow> documents;
        GstLinesAwaited linesAwaited;
    };
    static Figures read(const QString& reportId, const QString& startDate, const QString& endDate,
                        const QString& financialYear);
    void take(const QString& reportId, Figures figures);
    // The figures stay as they were; the reason becomes the error text.
    void fail(const QString& reason);
    void clear();

    LatestRead _read;
    QString _selectedReportId = QStringLiteral("gst_summary");
    DatePreset _datePreset = DatePreset::thisMonth;
    std::optional<ReportDateRange> _customDateRange;
    bool _isLoading = false;
    std::optional<QString> _errorMessage;
    int _gstr1TabIndex = b2bTab;

    std::optional<GstSummaryData> _gstSummaryData;
    QList<B2bSalesReportRow> _b2bRows;
    QList<B2cLargeReportRow> _b2cLargeRows;
    QList<B2cSalesReportRow> _b2cRows;
    QList<HsnSummaryReportRow> _hsnRows;
    QList<GstRateWiseSummaryRow> _rateWiseRows;
    QList<CreditNoteReportRow> _creditNoteRows;
    CreditNotesNetted _creditNotesNetted;
    QList<NilRatedSupplyRow> _nilRatedRows;
    std::optional<GstTaxLiabilitySummary> _taxLiabilitySummary;
    double _gstr3bOutwardTaxable = 0;
    QList<GstDocumentSummaryRow> _documentSummaryRows;
    QHash<QString, GstLinesAwaited> _linesAwaited;
    // The period each report's figures were loaded for, so an export after a failed load names the
    // period of the figures it writes rather than the one asked for.
    QHash<QString, QString> _loadedPeriods;
};
