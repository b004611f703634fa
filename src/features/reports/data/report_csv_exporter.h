#pragma once

#include "features/reports/data/report_business.h"
#include "features/reports/data/report_csv_cell.h"
#include "features/reports/data/report_csv_export_result.h"

#include <QList>
#include <QString>
#include <QStringList>

// Writes a report as a CSV file in the documents folder, behind a short preamble naming the shop's
// program, the report, the business with its GSTIN and the period, then asks the system to open it.
// The file starts with a UTF-8 byte-order mark, so spreadsheet programs read "₹" and names in Indian
// scripts as written.
class ReportCsvExporter {
public:
    using Row = QList<ReportCsvCell>;

    static ReportCsvExportResult exportAndOpen(const QString& reportTitle, const ReportBusiness& business,
                                               const QString& dateRangeLabel, const QStringList& headerRow,
                                               const QList<Row>& dataRows);
    // The text of the rows; every row ends with LF.
    static QString convertToCsv(const QList<Row>& rows);
    // The report title made safe as a file name, with the export time in milliseconds.
    static QString fileName(const QString& reportTitle, qint64 nowMs);
};
