/*
 * Checks that a report's on-screen table says the same as its exported one. The first tests call
 * the model's static cellText and cellTone with single cells. The later ones follow the whole
 * path: data rows go into ReportTables, the resulting ReportTable is given to the model with
 * setTable, and the cells are read back by role for text, tone, shading, alignment and second
 * lines. Columns are addressed by their position in the table, including those that are not shown
 * on screen.
 */
#include "core/models/credit_note_report_row.h"
#include "core/models/gst_document_summary_row.h"
#include "core/models/gst_summary_data.h"
#include "features/reports/presentation/models/report_table_model.h"
#include "features/reports/presentation/models/report_tables.h"

#include <QAbstractItemModelTester>

#include <gtest/gtest.h>

namespace {
using Kind = ReportColumn::Kind;
using Tone = ReportColumn::Tone;

// Calls data() without a role, which means Qt::DisplayRole.
QString display(const ReportTableModel& model, int row, int column) {
    return model.data(model.index(row, column)).toString();
}
} // namespace

TEST(ReportTableModelTest, CellsReadAsTheReportViewsPrintThem) {
    struct Case {
        Kind kind;
        ReportCsvCell cell;
        QString text;
    };
    // The values 0.125 and 2.25 are exact in binary, so they are true ties: 0.13 and 2.3 show
    // halves rounding away from zero, where rounding to even would give 0.12 and 2.2. A rate keeps
    // at least one decimal but doesn't lose a second one, hence 18.0% beside 0.25%. Text in a
    // figure column, such as the dash, passes through unformatted, a missing cell reads as empty,
    // and markup is left as typed.
    const QList<Case> cases{
        {Kind::amount, 12.345, QStringLiteral("12.35")},
        {Kind::amount, -12.3, QStringLiteral("-12.30")},
        {Kind::amount, 0.125, QStringLiteral("0.13")},
        {Kind::rate, 18.0, QStringLiteral("18.0%")},
        {Kind::rate, 0.25, QStringLiteral("0.25%")},
        {Kind::rate, 0.0, QStringLiteral("0.0%")},
        {Kind::quantity, 2.25, QStringLiteral("2.3")},
        {Kind::quantity, 12.0, QStringLiteral("12.0")},
        {Kind::count, qint64(7), QStringLiteral("7")},
        {Kind::amount, "-", QStringLiteral("-")},
        {Kind::text, "<b>Rice</b>", QStringLiteral("<b>Rice</b>")},
        {Kind::amount, {}, QString()},
    };
    for (const Case& c : cases) {
        ReportColumn column{QStringLiteral("c"), QString(), c.kind};
        EXPECT_EQ(ReportTableModel::cellText(column, c.cell), c.text) << c.text.toStdString();
    }
}

TEST(ReportTableModelTest, TonesFollowTheFigure) {
    struct Case {
        Tone tone;
        ReportCsvCell cell;
        CellTone expected;
    };
    // For payable, anything above zero is an error, and zero or less is a success. Credit is
    // primary when there is some and muted at zero, and an alert count is marked only when it
    // isn't zero. A dash has no figure to judge, so it stays plain even in a payable column.
    const QList<Case> cases{
        {Tone::payable, 0.01, CellTone::error},    {Tone::payable, 0.0, CellTone::success},
        {Tone::payable, -5.0, CellTone::success},  {Tone::credit, 250.5, CellTone::primary},
        {Tone::credit, 0.0, CellTone::muted},      {Tone::alert, qint64(1), CellTone::error},
        {Tone::alert, qint64(0), CellTone::plain}, {Tone::payable, "-", CellTone::plain},
        {Tone::none, 9.0, CellTone::plain},
    };
    for (const Case& c : cases) {
        // The kind stays at amount for all the cases, counts included, so only the tone and the
        // cell can change the result.
        ReportColumn column{QStringLiteral("c"), QString(), Kind::amount};
        column.tone = c.tone;
        EXPECT_EQ(ReportTableModel::cellTone(column, c.cell), c.expected);
    }
}

// The summary on screen is the exported table turned by head: every figure is the file's own, and the
// TOTAL row is the data's total field, not a sum made on screen.
TEST(ReportTableModelTest, TheSummaryByHeadIsTheExportedTableTurned) {
    // Only some heads are filled in. The rows for the others rely on their fields starting at
    // zero, which the success and muted tones below also test.
    GstSummaryData d;
    d.outputCgst = 18;
    d.outputIgst = 5;
    d.totalOutputTax = 23.01; // deliberately not the sum of the heads
    d.itcCgst = 72;
    d.totalItc = 72;
    d.cashPayableIgst = 5;
    d.totalCashPayable = 5;
    d.closingItcCgst = 54;
    d.totalClosingItc = 54;
    const ReportTable exported = ReportTables::gstSummary(d);
    ReportTableModel model;
    // Attached before setTable so that it also watches the model being refilled. In Fatal mode a
    // breach of the item model's contract aborts the run instead of only being logged.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setTable(ReportTables::gstSummaryComponents(exported));

    // One row for each of the four heads and one for TOTAL; the first column holds the head's name
    // and the other five hold figures.
    ASSERT_EQ(model.rowCount(), 5);
    ASSERT_EQ(model.columnCount(), 6);
    EXPECT_EQ(model.headerData(4, Qt::Horizontal).toString(), QStringLiteral("Cash Payable (₹)"));
    EXPECT_EQ(display(model, 0, 0), QStringLiteral("Central Tax (CGST)"));
    EXPECT_EQ(display(model, 0, 1), QStringLiteral("18.00"));
    EXPECT_EQ(display(model, 0, 2), QStringLiteral("72.00"));
    EXPECT_EQ(display(model, 0, 5), QStringLiteral("54.00"));
    EXPECT_EQ(display(model, 2, 4), QStringLiteral("5.00"));
    EXPECT_EQ(display(model, 4, 0), QStringLiteral("TOTAL"));
    // The heads add up to 18 + 5 = 23.00, so 23.01 shows that the total field was carried over.
    EXPECT_EQ(display(model, 4, 1), QStringLiteral("23.01"));
    EXPECT_TRUE(model.data(model.index(4, 1), ReportTableModel::ShadedRole).toBool());
    EXPECT_TRUE(model.data(model.index(4, 1), ReportTableModel::BoldRole).toBool());
    EXPECT_FALSE(model.data(model.index(1, 1), ReportTableModel::ShadedRole).toBool());
    // The tones follow the figures in the turned table: 5 of IGST to pay is an error, no CGST to
    // pay is a success, 54 of CGST credit left is primary, and a head with no credit left is
    // muted.
    EXPECT_EQ(model.data(model.index(2, 4), TableModelBase::StateRole).value<CellTone>(), CellTone::error);
    EXPECT_EQ(model.data(model.index(0, 4), TableModelBase::StateRole).value<CellTone>(), CellTone::success);
    EXPECT_EQ(model.data(model.index(0, 5), TableModelBase::StateRole).value<CellTone>(), CellTone::primary);
    EXPECT_EQ(model.data(model.index(1, 5), TableModelBase::StateRole).value<CellTone>(), CellTone::muted);
    // The role may combine horizontal and vertical flags, so only the horizontal bit is tested.
    EXPECT_EQ(model.data(model.index(0, 1), Qt::TextAlignmentRole).toInt() & Qt::AlignRight, Qt::AlignRight);
    EXPECT_EQ(model.data(model.index(0, 0), Qt::TextAlignmentRole).toInt() & Qt::AlignLeft, Qt::AlignLeft);
}

TEST(ReportTableModelTest, TheDocumentsTotalRowSumsTheCounts) {
    GstDocumentSummaryRow invoices;
    invoices.documentType = QStringLiteral("TAX_INVOICE");
    invoices.series = QStringLiteral("INV");
    invoices.fromNumber = QStringLiteral("INV-A-1");
    invoices.toNumber = QStringLiteral("INV-A-9");
    invoices.totalIssued = 9;
    invoices.cancelledCount = 2;
    // A copy, so the series and number range match the invoices and only the type and the counts
    // differ.
    GstDocumentSummaryRow notes = invoices;
    notes.documentType = QStringLiteral("CREDIT_NOTE");
    notes.totalIssued = 3;
    notes.cancelledCount = 0;
    ReportTableModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // The total row is added to the table before the model gets it, so the model shows it as a
    // third ordinary row.
    model.setTable(ReportTables::documents({invoices, notes}).withTotalRow(QStringLiteral("TOTAL")));

    ASSERT_EQ(model.rowCount(), 3);
    // The second and fourth columns hold text, so they show whether the total row puts a dash
    // where there is nothing to add.
    const QStringList total{display(model, 2, 0), display(model, 2, 1), display(model, 2, 3),
                            display(model, 2, 4), display(model, 2, 5), display(model, 2, 6)};
    // Issued is 9 + 3 = 12 and cancelled is 2 + 0 = 2, both printed as counts without decimals.
    // The net figure is compared with the rows' own netIssued(), so this test doesn't fix how that
    // is worked out.
    EXPECT_EQ(total, QStringList({"TOTAL", "-", "-", "12", "2",
                                  QString::number(notes.netIssued() + invoices.netIssued())}));
    // Two cancelled invoices raise the alert tone, while no cancelled notes leave the cell plain.
    EXPECT_EQ(model.data(model.index(0, 5), TableModelBase::StateRole).value<CellTone>(), CellTone::error);
    EXPECT_EQ(model.data(model.index(1, 5), TableModelBase::StateRole).value<CellTone>(), CellTone::plain);
    EXPECT_TRUE(model.data(model.index(0, 1), ReportTableModel::MonospaceRole).toBool());
}

// The credit notes' file keeps its fourteen columns; the screen leaves four off and shows their cells
// under the note's number and the buyer's name, so nothing the file says is missing on screen.
TEST(ReportTableModelTest, TheCreditNotesScreenShowsEveryCellOfTheFileInFewerColumns) {
    CreditNoteReportRow registered;
    registered.noteNumber = QStringLiteral("CN-WV6-0000001");
    registered.noteDate = QStringLiteral("2026-12-25");
    registered.originalInvoiceNumber = QStringLiteral("INV-WV6-0000002");
    registered.customerGstin = QStringLiteral("10AAAPL1234C1ZT");
    registered.customerName = QStringLiteral("Asha Stores");
    registered.placeOfSupplyStateName = QStringLiteral("Bihar");
    registered.gstRate = 18;
    registered.noteValue = 118;
    CreditNoteReportRow unregistered = registered;
    unregistered.noteNumber = QStringLiteral("CN-WV6-0000002");
    unregistered.originalInvoiceNumber = QStringLiteral("INV-WV6-0000009");
    // Having no GSTIN is what makes this buyer unregistered. The customer cell then shows
    // "Unregistered" on its second line, where the other note shows the GSTIN.
    unregistered.customerGstin.reset();
    unregistered.customerName = QStringLiteral("Ravi Kumar");
    const ReportTable table = ReportTables::creditNotes({registered, unregistered});
    // The header in the file uses its own column names, which differ from the screen's headings
    // checked further down.
    EXPECT_EQ(table.csvHeader(),
              (QStringList{"Buyer", "Note #", "Note Date", "Original Invoice #", "Customer GSTIN",
                           "Customer Name", "Place of Supply", "Taxable Value", "GST Rate %", "CGST", "SGST",
                           "IGST", "Cess", "Note Value"}));

    ReportTableModel model;
    model.setTable(table);
    ASSERT_EQ(model.columnCount(), 14) << "the screen's model holds the file's cells";
    QStringList shown;
    // The model keeps all the columns, so whether one is shown has to be read from the table's
    // onScreen flag, not from the model's column count.
    for (int column = 0; column < 14; ++column)
        if (table.columns.at(column).onScreen)
            shown << model.headerData(column, Qt::Horizontal).toString();
    EXPECT_EQ(shown, (QStringList{"Note # / Date · Invoice", "Customer / GSTIN", "POS", "Taxable (₹) / Rate",
                                  "CGST (₹)", "SGST (₹)", "IGST (₹)", "Cess (₹)", "Note Value (₹)"}));
    const struct {
        int row;
        const char* under;
        const char* name;
        const char* underName;
    } cases[] = {
        {0, "2026-12-25 · INV-WV6-0000002", "Asha Stores", "10AAAPL1234C1ZT"},
        {1, "2026-12-25 · INV-WV6-0000009", "Ravi Kumar", "Unregistered"},
    };
    // Columns 1, 5, 7 and 9 are positions in the file's header: Note #, Customer Name, Taxable
    // Value and CGST.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(model.data(model.index(c.row, 1), ReportTableModel::SecondLineRole).toString(),
                  QString::fromUtf8(c.under));
        EXPECT_EQ(display(model, c.row, 5), QString::fromUtf8(c.name));
        EXPECT_EQ(model.data(model.index(c.row, 5), ReportTableModel::SecondLineRole).toString(),
                  QString::fromUtf8(c.underName));
        EXPECT_EQ(model.data(model.index(c.row, 7), ReportTableModel::SecondLineRole).toString(),
                  QStringLiteral("18.0%"));
        EXPECT_EQ(model.data(model.index(c.row, 9), ReportTableModel::SecondLineRole).toString(), QString())
            << "a column with nothing under it";
        // Second lines can join several cells, so each is split at the separator: "2026-12-25 ·
        // INV-WV6-0000002" becomes a date and an invoice number that can each be matched alone.
        QStringList underneath;
        for (int column = 0; column < 14; ++column)
            if (table.columns.at(column).onScreen)
                underneath << model.data(model.index(c.row, column), ReportTableModel::SecondLineRole)
                                  .toString()
                                  .split(QStringLiteral(" · "));
        // Each cell left off the screen is read under another.
        for (int column = 0; column < 14; ++column) {
            if (table.columns.at(column).onScreen)
                continue;
            const QString text = display(model, c.row, column);
            // Compares whole entries, not parts of them, so a cell has to appear complete, in the
            // same format as its display text.
            const bool underAnother = underneath.contains(text);
            // A registered buyer is told by the GSTIN shown in its place.
            EXPECT_TRUE(underAnother || text == QStringLiteral("Registered") || text == QStringLiteral("-"))
                << column << ": " << text.toStdString();
        }
    }
}
