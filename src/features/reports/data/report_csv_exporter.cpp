/*
 * Writes a report as a CSV file in the documents folder and opens it. exportAndOpen() puts a
 * preamble and the header before the data rows, and convertToCsv() turns them into text, with
 * cellText() choosing a cell's form by its type. A failure to prepare the folder or write the file
 * gives a result without a path; a saved file that cannot be opened still counts as success.
 */
#include "features/reports/data/report_csv_exporter.h"

#include "core/platform/clock.h"
#include "core/platform/file_launcher.h"
#include "core/platform/folders.h"
#include "core/platform/platform.h"
#include "core/platform/private_files.h"
#include "core/utils/file_name_text.h"
#include "core/utils/number_format.h"

#include <QDateTime>
#include <QFile>

namespace {
// A spreadsheet would run text starting with these as a formula.
bool looksLikeFormula(const QString& text) {
    // A lone dash passes as plain text, while a text such as -5 does not.
    if (text.isEmpty() || text == QStringLiteral("-"))
        return false;
    const QChar first = text.front();
    return first == u'=' || first == u'+' || first == u'-' || first == u'@' || first == u'\t' ||
           first == u'\r';
}

// Numbers return early, so a negative amount does not get the apostrophe meant for text. The
// apostrophe goes in before the quoting, so it ends up inside the quotes: =A1,B1 becomes
// "'=A1,B1".
QString cellText(const ReportCsvCell& cell) {
    const auto& value = cell.value();
    if (std::holds_alternative<std::monostate>(value))
        return QStringLiteral("\"\"");
    QString text;
    if (const auto* count = std::get_if<qint64>(&value))
        return QString::number(*count);
    if (const auto* amount = std::get_if<double>(&value))
        return NumberFormat::decimal(*amount);
    text = std::get<QString>(value);
    if (looksLikeFormula(text))
        text.prepend(u'\'');
    // A comma or line break would split the cell, so such text is quoted and its inner quotes are
    // doubled: 5" pipe becomes "5"" pipe".
    if (text.contains(u',') || text.contains(u'"') || text.contains(u'\n') || text.contains(u'\r'))
        return u'"' + QString(text).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
    return text;
}
} // namespace

QString ReportCsvExporter::convertToCsv(const QList<Row>& rows) {
    QString csv;
    for (const Row& row : rows) {
        QStringList cells;
        for (const ReportCsvCell& cell : row)
            cells << cellText(cell);
        // A row without cells becomes a blank line, which sets the preamble apart from the header.
        csv += cells.join(u',') + u'\n';
    }
    return csv;
}

// The milliseconds keep repeated exports of one report apart, as in a name ending in
// _1700000000000.csv.
QString ReportCsvExporter::fileName(const QString& reportTitle, qint64 nowMs) {
    return FileNameText::safe(reportTitle) + u'_' + QString::number(nowMs) + QStringLiteral(".csv");
}

ReportCsvExportResult ReportCsvExporter::exportAndOpen(const QString& reportTitle,
                                                       const ReportBusiness& business,
                                                       const QString& dateRangeLabel,
                                                       const QStringList& headerRow,
                                                       const QList<Row>& dataRows) {
    Clock& clock = Platform::clock();
    QList<Row> rows{
        {QStringLiteral("Tembro Razado RUR")},
        {reportTitle},
        {QStringLiteral("Business: ") + (business.name.isEmpty() ? QStringLiteral("-") : business.name)},
        {QStringLiteral("GSTIN: ") + business.gstin.value_or(QStringLiteral("Unregistered"))},
        {QStringLiteral("Period: ") + dateRangeLabel},
        {QStringLiteral("Generated At: ") +
         QDateTime::fromMSecsSinceEpoch(clock.nowMs()).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
        {},
    };
    // The titles become cells too, so they get the same quoting as the data.
    Row header;
    for (const QString& title : headerRow)
        header << title;
    rows << header << dataRows;
    const QString csv = convertToCsv(rows);

    const QString folder = Platform::folders().documents();
    // The empty check comes first, so makeFolder() is not called without a path.
    if (folder.isEmpty() || !PrivateFiles::makeFolder(folder))
        return {QString(),
                QStringLiteral("Failed to export report to CSV: the documents folder is unavailable"), false};
    const QString path = folder + u'/' + fileName(reportTitle, clock.nowMs());
    QFile file(path);
    // The leading UTF-8 byte order mark lets spreadsheet programs recognise the encoding. The
    // flush below brings out buffered write errors before success is reported.
    const QByteArray bytes = QByteArrayLiteral("\xEF\xBB\xBF") + csv.toUtf8();
    // Customers' names, GSTINs and amounts: readable by the owner only, as the shop's own files are.
    if (!PrivateFiles::openForWriting(file) || file.write(bytes) != bytes.size() || !file.flush()) {
        qWarning() << "[Reports] CSV export failed:" << file.errorString();
        return {QString(), QStringLiteral("Failed to export report to CSV: ") + file.errorString(), false};
    }
    file.close();
    if (Platform::fileLauncher().open(path))
        return {path, QStringLiteral("Report exported and opened successfully."), true};
    return {path, QStringLiteral("Report saved to ") + path, true};
}
