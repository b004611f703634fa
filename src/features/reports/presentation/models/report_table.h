#pragma once

#include "features/reports/data/report_csv_cell.h"

#include <QList>
#include <QString>
#include <QStringList>

// How a report column's cells read and look.
struct ReportColumn {
    enum class Kind { text, code, amount, rate, count, quantity };
    // What a cell's value says beyond its number, for the view to colour.
    enum class Tone {
        none,
        // Tax still to pay: red above zero, else green.
        payable,
        // Credit left: blue above zero, else grey.
        credit,
        // Something went wrong (cancelled documents): red from 1 up.
        alert,
    };

    QString title;
    // The column's name in the exported file, where it differs from the title on screen.
    QString csvHeader;
    Kind kind = Kind::text;
    bool bold = false;
    Tone tone = Tone::none;
    // How the screen lays the table out where it has less room than the file: a column left off the
    // screen has its cells shown under another's; under each cell of a column with `under`, in a
    // smaller line, stand the cells of those columns, joined by " · " (of each group of columns the
    // first cell that says something, not "-"); a name takes the room the other columns leave, cut
    // with its whole text in a tooltip.
    bool onScreen = true;
    QList<QList<int>> under{};
    bool name = false;

    QString header() const { return csvHeader.isEmpty() ? title : csvHeader; }
    bool isNumeric() const { return kind != Kind::text && kind != Kind::code; }
};

// One table of a report, the same value on screen and in the exported file, so the two never
// disagree. A shaded row (a total) is drawn bold on a tint.
struct ReportTable {
    using Row = QList<ReportCsvCell>;

    QList<ReportColumn> columns;
    QList<Row> rows;
    QList<int> shadedRows;

    QStringList csvHeader() const;
    bool isShaded(int row) const { return shadedRows.contains(row); }

    // The views of one table that a screen lays out differently from the file. Both answer a new
    // table with `newColumns` (this table's columns when empty) whose rows start with `labels` (the
    // rows' own first cells when empty); the cells themselves are this table's.
    // The cells of `rowIndexes` x `columnIndexes`, each picked column becoming a row.
    ReportTable transposed(const QList<int>& rowIndexes, const QList<int>& columnIndexes,
                           const QList<ReportColumn>& newColumns, const QStringList& labels) const;
    // The rows `rowIndexes` in that order, each with the label and the cells of `columnIndexes`.
    ReportTable slice(const QList<int>& rowIndexes, const QList<int>& columnIndexes,
                      const QList<ReportColumn>& newColumns = {}, const QStringList& labels = {}) const;
    // Appends a shaded row: `label` in the first column, the sum of each counted column (counts and
    // amounts), and `filler` in the others.
    ReportTable withTotalRow(const QString& label, const QString& filler = QStringLiteral("-")) const;

    // The number a cell holds, 0 for text and empty cells.
    static double number(const ReportCsvCell& cell);
};
