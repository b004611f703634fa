/*
 * Derives one report table from another: picks rows and columns by index, turns columns into rows,
 * or adds a total row, and leaves the source table unchanged. Cells are carried over as stored
 * values, not as printed text, so a derived table can still be summed and coloured. Cells are
 * looked up with QList::value, so an index outside the table gives a default-constructed cell
 * instead of an out-of-range access.
 */
#include "features/reports/presentation/models/report_table.h"

#include "core/services/gst_calculation_service.h"

QStringList ReportTable::csvHeader() const {
    QStringList header;
    for (const ReportColumn& column : columns)
        header.append(column.header());
    return header;
}

double ReportTable::number(const ReportCsvCell& cell) {
    if (const auto* count = std::get_if<qint64>(&cell.value()))
        return double(*count);
    if (const auto* amount = std::get_if<double>(&cell.value()))
        return *amount;
    return 0;
}

ReportTable ReportTable::transposed(const QList<int>& rowIndexes, const QList<int>& columnIndexes,
                                    const QList<ReportColumn>& newColumns, const QStringList& labels) const {
    // No shading is carried over, because a source row becomes a column here. A caller that wants
    // a total row shaded sets shadedRows on the result.
    ReportTable result;
    result.columns = newColumns;
    for (int c = 0; c < columnIndexes.size(); ++c) {
        Row row{labels.value(c)};
        for (int r : rowIndexes)
            row.append(rows.value(r).value(columnIndexes[c]));
        result.rows.append(row);
    }
    return result;
}

ReportTable ReportTable::slice(const QList<int>& rowIndexes, const QList<int>& columnIndexes,
                               const QList<ReportColumn>& newColumns, const QStringList& labels) const {
    ReportTable result;
    // Column 0 is kept for the label, so columnIndexes {2, 3} gives columns 0, 2 and 3.
    if (newColumns.isEmpty()) {
        result.columns.append(columns.value(0));
        for (int c : columnIndexes)
            result.columns.append(columns.value(c));
    } else {
        result.columns = newColumns;
    }
    for (int i = 0; i < rowIndexes.size(); ++i) {
        const Row& source = rows.value(rowIndexes[i]);
        Row row{labels.isEmpty() ? source.value(0) : ReportCsvCell(labels.value(i))};
        for (int c : columnIndexes)
            row.append(source.value(c));
        // Shading follows a row to its new place: if row 4 is shaded, rowIndexes {4, 1} shades row
        // 0 of the result. This runs before the append, while size() is still the index the row is
        // about to get.
        if (isShaded(rowIndexes[i]))
            result.shadedRows.append(result.rows.size());
        result.rows.append(row);
    }
    return result;
}

ReportTable ReportTable::withTotalRow(const QString& label, const QString& filler) const {
    ReportTable result = *this;
    Row total;
    for (int c = 0; c < columns.size(); ++c) {
        if (c == 0) {
            total.append(label);
            continue;
        }
        const ReportColumn::Kind kind = columns[c].kind;
        if (kind == ReportColumn::Kind::count) {
            qint64 sum = 0;
            // Shaded rows are summed too, so a second call would count the first total again.
            for (const Row& row : rows)
                sum += qint64(number(row.value(c)));
            total.append(sum);
        } else if (kind == ReportColumn::Kind::amount) {
            double sum = 0;
            for (const Row& row : rows)
                sum += number(row.value(c));
            total.append(GstCalculationService::round2(sum));
        } else {
            total.append(filler);
        }
    }
    result.shadedRows.append(result.rows.size());
    result.rows.append(total);
    return result;
}
