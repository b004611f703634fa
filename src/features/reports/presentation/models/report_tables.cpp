/*
 * Builds the GST report tables from typed records and summaries, and rearranges some of them for
 * the screen. A cell belongs to its column by position alone, so the list builders set up the
 * columns first and then append one row per record in exactly that order. The summary and GSTR-3B
 * tables have fixed rows instead. The functions that take a ReportTable pick from those two by row
 * and column number, so their index lists and labels depend on the order in which gstSummary and
 * gstr3b write rows and heads.
 */
#include "features/reports/presentation/models/report_tables.h"

#include "core/models/b2b_sales_report_row.h"
#include "core/models/b2c_large_report_row.h"
#include "core/models/b2c_sales_report_row.h"
#include "core/models/credit_note_report_row.h"
#include "core/models/gst_document_summary_row.h"
#include "core/models/gst_rate_wise_summary_row.h"
#include "core/models/gst_summary_data.h"
#include "core/models/hsn_summary_report_row.h"
#include "core/models/nil_rated_supply_row.h"
#include "core/services/gst_calculation_service.h"
#include "core/services/gst_tax_liability_summary.h"

namespace {
using Kind = ReportColumn::Kind;
using Tone = ReportColumn::Tone;

// An empty csvHeader makes ReportColumn::header() fall back to the title. It is given where the
// two differ, as with "CGST (₹)" on screen and "CGST" in the file.
ReportColumn text(const QString& title, const QString& csvHeader = QString()) {
    return {title, csvHeader, Kind::text};
}
ReportColumn amount(const QString& title, const QString& csvHeader = QString()) {
    return {title, csvHeader, Kind::amount};
}
// This helper and the two below take the column by value and return the changed copy, so they can
// be nested: bold(ofKind(text(title), Kind::code)) gives a bold code column.
ReportColumn bold(ReportColumn column) {
    column.bold = true;
    return column;
}
ReportColumn toned(ReportColumn column, Tone tone) {
    column.tone = tone;
    return column;
}
ReportColumn ofKind(ReportColumn column, Kind kind) {
    column.kind = kind;
    return column;
}

// The columns around the four tax heads of a GSTR-1 table, which every such table has in this order.
QList<ReportColumn> aroundTaxHeads(QList<ReportColumn> before, const QList<ReportColumn>& after) {
    // Tables built with this append their CGST, SGST, IGST and cess cells in the same order.
    // Changing it here means changing those rows too, or a tax would stand under another head's
    // title.
    before << amount(QStringLiteral("CGST (₹)"), QStringLiteral("CGST"))
           << amount(QStringLiteral("SGST (₹)"), QStringLiteral("SGST"))
           << amount(QStringLiteral("IGST (₹)"), QStringLiteral("IGST"))
           << amount(QStringLiteral("Cess (₹)"), QStringLiteral("Cess"));
    return before + after;
}
// A document's buyer and its value at one rate, as the B2B and credit-note tables list them.
QList<ReportColumn> buyerAtRate() {
    // creditNotes() numbers these five columns 4 to 8, after four of its own. Adding, removing or
    // moving one shifts its enum and the columns it hides.
    return {ofKind(text(QStringLiteral("Customer GSTIN")), Kind::code), text(QStringLiteral("Customer Name")),
            text(QStringLiteral("POS"), QStringLiteral("Place of Supply")),
            amount(QStringLiteral("Taxable (₹)"), QStringLiteral("Taxable Value")),
            ofKind(text(QStringLiteral("Rate %"), QStringLiteral("GST Rate %")), Kind::rate)};
}

// Rows of the GSTR-3B table, in the order the file lists them.
enum Gstr3bRow {
    // The values 0 to 9 are row indexes into the table that gstr3b() builds. A row added or moved
    // there needs the same change here, otherwise the screen tables would show one row's figures
    // under another row's label.
    outward,
    zeroRated,
    nilRatedExempt,
    nonGst,
    itcAvailable,
    itcIneligible,
    itcNet,
    paidViaItc,
    cashPayable,
    closingItc
};
// Columns of the summary and GSTR-3B tables after the label and the taxable value: four heads and
// their total.
const QList<int> kHeadColumns{2, 3, 4, 5, 6};

double sum2(double a, double b) {
    // Adding doubles can leave a tail, as 0.1 + 0.2 gives 0.30000000000000004, so the sum is
    // rounded before it becomes a cell.
    return GstCalculationService::round2(a + b);
}
} // namespace

// The heads run CGST, SGST, IGST, cess in columns 2 to 5, with their total in column 6.
// gstSummaryComponents() relies on this and on the order of the five rows. The set-off and closing
// rows have no taxable value, so their column 1 holds the text "-", which is printed as it is and
// counts as 0 in a sum.
ReportTable ReportTables::gstSummary(const GstSummaryData& d) {
    return {{text(QStringLiteral("Metric / Component")), amount(QStringLiteral("Taxable Turnover (₹)")),
             amount(QStringLiteral("CGST (₹)")), amount(QStringLiteral("SGST (₹)")),
             amount(QStringLiteral("IGST (₹)")), amount(QStringLiteral("Cess (₹)")),
             amount(QStringLiteral("Total Amount (₹)"))},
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
            },
            {}};
}

// The heads run IGST, CGST, SGST, cess here, as on the return itself. Only row 3.1(a) carries output
// tax: the program bills no zero-rated supply on payment of IGST. Table 4 reports all credit of
// the purchases (A), the part barred from credit (B) and the net credit that the set-off uses (C).
ReportTable ReportTables::gstr3b(const GstTaxLiabilitySummary& s, double outwardTaxable) {
    // The taxable value passed in is used for 3.1(a) when it is above zero; with 0 or less the
    // summary's own figure is used. Credit available, 4(A), is the net credit with the ineligible
    // part added back: a net 900 and an ineligible 100 give 1000, so that A less B gives C. Each
    // head and the total are added up separately.
    return {
        {text(QStringLiteral("Table / Section")), amount(QStringLiteral("Taxable Value (₹)")),
         amount(QStringLiteral("Integrated Tax (₹)")), amount(QStringLiteral("Central Tax (₹)")),
         amount(QStringLiteral("State Tax (₹)")), amount(QStringLiteral("Cess (₹)")),
         amount(QStringLiteral("Total (₹)"))},
        {
            {"3.1(a) Outward Taxable Supplies", outwardTaxable > 0 ? outwardTaxable : s.outwardTaxableValue,
             s.outputIgst, s.outputCgst, s.outputSgst, s.outputCess, s.totalOutputTax},
            {"3.1(b) Outward Taxable Supplies (Zero Rated)", s.zeroRatedValue, 0.0, 0.0, 0.0, 0.0, 0.0},
            {"3.1(c) Other Outward Supplies (Nil Rated and Exempted)", s.nilRatedExemptValue, 0.0, 0.0, 0.0,
             0.0, 0.0},
            {"3.1(e) Non-GST Outward Supplies", s.nonGstValue, 0.0, 0.0, 0.0, 0.0, 0.0},
            {"4(A) ITC Available (Purchases)", "-", sum2(s.itcIgst, s.ineligibleItcIgst),
             sum2(s.itcCgst, s.ineligibleItcCgst), sum2(s.itcSgst, s.ineligibleItcSgst),
             sum2(s.itcCess, s.ineligibleItcCess), sum2(s.totalItc, s.totalIneligibleItc)},
            {"4(B) Ineligible ITC", "-", s.ineligibleItcIgst, s.ineligibleItcCgst, s.ineligibleItcSgst,
             s.ineligibleItcCess, s.totalIneligibleItc},
            {"4(C) Net ITC Available", "-", s.itcIgst, s.itcCgst, s.itcSgst, s.itcCess, s.totalItc},
            {"6.1 Paid via ITC Offset", "-", s.paidViaItcIgst, s.paidViaItcCgst, s.paidViaItcSgst,
             s.paidViaItcCess, s.totalPaidViaItc},
            {"6.1 Net Tax Payable in Cash", "-", s.cashPayableIgst, s.cashPayableCgst, s.cashPayableSgst,
             s.cashPayableCess, s.totalCashPayable},
            {"Closing ITC Carried Forward", "-", s.closingItcIgst, s.closingItcCgst, s.closingItcSgst,
             s.closingItcCess, s.totalClosingItc},
        },
        {}};
}

ReportTable ReportTables::b2b(const QList<B2bSalesReportRow>& list) {
    // The first list is spelled out as QList<ReportColumn> because a bare braced list can't stand
    // on the left of +. The columns come to twelve: two here, five from buyerAtRate(), four tax
    // heads and the invoice total.
    ReportTable table{
        aroundTaxHeads(
            QList<ReportColumn>{bold(text(QStringLiteral("Invoice #"))), text(QStringLiteral("Date"))} +
                buyerAtRate(),
            {bold(amount(QStringLiteral("Invoice Total (₹)"), QStringLiteral("Invoice Value")))}),
        {},
        {}};
    // The cells follow the column order: the buyer's details, the taxable value and the rate come
    // before the four heads. A missing place of supply is written as "-", so the cells after it
    // keep their columns.
    for (const B2bSalesReportRow& r : list)
        table.rows.append({r.invoiceNumber, r.saleDate, r.customerGstin, r.customerName,
                           r.placeOfSupplyStateName.value_or(QStringLiteral("-")), r.taxableAmount, r.gstRate,
                           r.cgstAmount, r.sgstAmount, r.igstAmount, r.cessAmount, r.invoiceValue});
    return table;
}

// The return's own columns for a large invoice to an unregistered buyer: inter-state, so IGST alone.
ReportTable ReportTables::b2cLarge(const QList<B2cLargeReportRow>& list) {
    // The columns are listed in full because aroundTaxHeads() would add CGST and SGST. The order
    // differs from b2b() as well: the invoice value comes third, and the rate stands before the
    // taxable value. The row below follows this order.
    ReportTable table{{bold(text(QStringLiteral("Invoice #"))), text(QStringLiteral("Date")),
                       bold(amount(QStringLiteral("Invoice Value (₹)"), QStringLiteral("Invoice Value"))),
                       text(QStringLiteral("POS"), QStringLiteral("Place of Supply")),
                       ofKind(text(QStringLiteral("Rate %"), QStringLiteral("GST Rate %")), Kind::rate),
                       amount(QStringLiteral("Taxable (₹)"), QStringLiteral("Taxable Value")),
                       amount(QStringLiteral("IGST (₹)"), QStringLiteral("IGST")),
                       amount(QStringLiteral("Cess (₹)"), QStringLiteral("Cess"))},
                      {},
                      {}};
    for (const B2cLargeReportRow& r : list)
        table.rows.append({r.invoiceNumber, r.saleDate, r.invoiceValue,
                           r.placeOfSupplyStateName.value_or(QStringLiteral("-")), r.gstRate, r.taxableValue,
                           r.igstAmount, r.cessAmount});
    return table;
}

ReportTable ReportTables::creditNotes(const QList<CreditNoteReportRow>& list) {
    // Four columns stand before those of buyerAtRate(), which gives the enum below its numbers:
    // gstin is 4 and rate is 8.
    ReportTable table{
        aroundTaxHeads(QList<ReportColumn>{text(QStringLiteral("Buyer")),
                                           bold(text(QStringLiteral("Note #"))),
                                           text(QStringLiteral("Date"), QStringLiteral("Note Date")),
                                           text(QStringLiteral("Original Invoice #"))} +
                           buyerAtRate(),
                       {bold(amount(QStringLiteral("Note Value (₹)"), QStringLiteral("Note Value")))}),
        {},
        {}};
    // On screen the note's date and original invoice stand under its number, the buyer's GSTIN (or
    // "Unregistered") under the name and the rate under the taxable value, so the fourteen columns of
    // the file read whole on a laptop.
    enum { buyer, note, noteDate, original, gstin, name, placeOfSupply, taxable, rate };
    // Hidden columns stay in the table with their cells, so csvHeader() still lists them and the
    // column numbers used in `under` stay right.
    for (const int offScreen : {buyer, noteDate, original, gstin, rate})
        table.columns[offScreen].onScreen = false;
    // The combined title is for the screen. This column had no csvHeader of its own, so it is set
    // on the next line; without it header() would put the combined title in the file. The customer
    // name below is handled the same way, while the taxable column already has its file name from
    // buyerAtRate().
    table.columns[note].title = QStringLiteral("Note # / Date · Invoice");
    table.columns[note].csvHeader = QStringLiteral("Note #");
    // Two groups, so the date and the original invoice both appear, joined in one line.
    table.columns[note].under = {{noteDate}, {original}};
    table.columns[name].title = QStringLiteral("Customer / GSTIN");
    table.columns[name].csvHeader = QStringLiteral("Customer Name");
    // One group with two choices: the GSTIN is shown if there is one, and the buyer column's word
    // takes its place when the GSTIN cell is "-".
    table.columns[name].under = {{gstin, buyer}};
    table.columns[name].name = true;
    table.columns[taxable].title = QStringLiteral("Taxable (₹) / Rate");
    table.columns[taxable].under = {{rate}};
    // The "-" for a missing GSTIN matters to the screen: the second line skips that text and goes
    // on to the buyer column. Another filler would be printed there as if it were a GSTIN.
    for (const CreditNoteReportRow& r : list)
        table.rows.append({r.registered() ? QStringLiteral("Registered") : QStringLiteral("Unregistered"),
                           r.noteNumber, r.noteDate, r.originalInvoiceNumber,
                           r.customerGstin.value_or(QStringLiteral("-")), r.customerName,
                           r.placeOfSupplyStateName.value_or(QStringLiteral("-")), r.taxableValue, r.gstRate,
                           r.cgstAmount, r.sgstAmount, r.igstAmount, r.cessAmount, r.noteValue});
    return table;
}

ReportTable ReportTables::b2c(const QList<B2cSalesReportRow>& list) {
    // If a total row is added, withTotalRow() sums the invoice count and the amounts. The supply
    // type and the rate get the filler, and the place of supply gives way to the label.
    ReportTable table{
        aroundTaxHeads(
            {text(QStringLiteral("Place of Supply")), text(QStringLiteral("Supply Type")),
             ofKind(text(QStringLiteral("GST Rate %")), Kind::rate),
             ofKind(text(QStringLiteral("Invoices Count"), QStringLiteral("Invoice Count")), Kind::count),
             amount(QStringLiteral("Gross Amount (₹)"), QStringLiteral("Gross Amount")),
             amount(QStringLiteral("Taxable Value (₹)"), QStringLiteral("Taxable Value"))},
            {bold(amount(QStringLiteral("Total Value (₹)"), QStringLiteral("Total Value")))}),
        {},
        {}};
    // A missing state reads "State POS" here, not the "-" of the invoice and credit-note tables.
    for (const B2cSalesReportRow& r : list)
        table.rows.append({r.placeOfSupplyStateName.value_or(QStringLiteral("State POS")), r.supplyType,
                           r.gstRate, r.invoiceCount, r.grossAmount, r.taxableValue, r.cgstAmount,
                           r.sgstAmount, r.igstAmount, r.cessAmount, r.totalValue});
    return table;
}

ReportTable ReportTables::hsn(const QList<HsnSummaryReportRow>& list) {
    // The HSN code is of kind code, so it is drawn left-aligned in a fixed-width face. The
    // quantity has its own kind, which prints one decimal and which withTotalRow() doesn't sum:
    // quantities in different units don't add up to anything.
    ReportTable table{
        aroundTaxHeads(
            {bold(ofKind(text(QStringLiteral("HSN Code")), Kind::code)), text(QStringLiteral("Description")),
             text(QStringLiteral("UQC")),
             ofKind(text(QStringLiteral("Quantity"), QStringLiteral("Total Quantity")), Kind::quantity),
             amount(QStringLiteral("Taxable Value (₹)"), QStringLiteral("Taxable Value")),
             ofKind(text(QStringLiteral("Rate %"), QStringLiteral("GST Rate %")), Kind::rate)},
            {bold(amount(QStringLiteral("Total Value (₹)"), QStringLiteral("Total Value")))}),
        {},
        {}};
    // A product's long name gives way to the figures, cut with its whole text in the tooltip, so the
    // row's tax and total stay on screen beside the labelled sidebar.
    table.columns[1].name = true;
    for (const HsnSummaryReportRow& r : list)
        table.rows.append({r.hsnCode, r.description, r.uqc, r.totalQuantity, r.taxableValue, r.gstRate,
                           r.cgstAmount, r.sgstAmount, r.igstAmount, r.cessAmount, r.totalValue});
    return table;
}

ReportTable ReportTables::rateWise(const QList<GstRateWiseSummaryRow>& list) {
    // The first column is a rate, but a total row can still carry its label there: withTotalRow()
    // writes the label into column 0 whatever its kind, and cellText() prints text without adding
    // "%".
    ReportTable table{
        aroundTaxHeads(
            {bold(ofKind(text(QStringLiteral("Tax Slab Rate %"), QStringLiteral("GST Rate %")), Kind::rate)),
             amount(QStringLiteral("Taxable Value (₹)"), QStringLiteral("Taxable Value"))},
            {amount(QStringLiteral("Total Tax (₹)"), QStringLiteral("Total Tax")),
             bold(amount(QStringLiteral("Total Invoice Value (₹)"), QStringLiteral("Total Value")))}),
        {},
        {}};
    // The total tax is the record's own figure, not a sum of the four heads made here.
    for (const GstRateWiseSummaryRow& r : list)
        table.rows.append({r.gstRate, r.taxableValue, r.cgstAmount, r.sgstAmount, r.igstAmount, r.cessAmount,
                           r.totalTax, r.totalValue});
    return table;
}

ReportTable ReportTables::nilRated(const QList<NilRatedSupplyRow>& list) {
    // There are no rate or tax columns, since nil-rated, exempt and non-GST supplies bear no GST.
    ReportTable table{{bold(text(QStringLiteral("Description"))),
                       amount(QStringLiteral("Nil Rated Supplies (₹)"), QStringLiteral("Nil Rated Supplies")),
                       amount(QStringLiteral("Exempted (₹)"), QStringLiteral("Exempted")),
                       amount(QStringLiteral("Non-GST Supplies (₹)"), QStringLiteral("Non-GST Supplies"))},
                      {},
                      {}};
    for (const NilRatedSupplyRow& r : list)
        table.rows.append({r.description(), r.nilRated, r.exempted, r.nonGst});
    return table;
}

ReportTable ReportTables::documents(const QList<GstDocumentSummaryRow>& list) {
    // The series and serial numbers are of kind code, so a total row leaves them out, while the
    // three document counts are summed. The alert tone leaves a count of 0 cancelled documents
    // plain and turns red from 1 up.
    ReportTable table{{bold(text(QStringLiteral("Nature of Document"))),
                       ofKind(text(QStringLiteral("Series")), Kind::code),
                       ofKind(text(QStringLiteral("From Serial #")), Kind::code),
                       ofKind(text(QStringLiteral("To Serial #")), Kind::code),
                       ofKind(text(QStringLiteral("Total Issued")), Kind::count),
                       toned(ofKind(text(QStringLiteral("Cancelled")), Kind::count), Tone::alert),
                       bold(ofKind(text(QStringLiteral("Net Documents")), Kind::count))},
                      {},
                      {}};
    for (const GstDocumentSummaryRow& r : list)
        table.rows.append({r.documentType, r.series, r.fromNumber, r.toNumber, r.totalIssued,
                           r.cancelledCount, r.netIssued()});
    return table;
}

ReportTable ReportTables::placeholder(const QString& title, const QString& description) {
    // One row of three text cells, in the same form as a real report, so the model can show it
    // without a special case. The status text is fixed; the title and description come from the
    // caller.
    return {
        {text(QStringLiteral("Item")), text(QStringLiteral("Description")), text(QStringLiteral("Status"))},
        {{title, description, "Available in standard modules"}},
        {}};
}

ReportTable ReportTables::gstSummaryComponents(const ReportTable& summary) {
    // Expects the table from gstSummary(). Its rows 0 to 4 become the columns after the label, and
    // its head columns 2 to 6 become the rows. For example, the CGST payable in cash, at row 3 and
    // column 2 there, lands in row 0 and column 4 here, under "Cash Payable (₹)". The labels
    // follow that table's CGST-first order; a table from gstr3b(), which starts with IGST, would
    // put figures under the wrong names.
    ReportTable table = summary.transposed(
        {0, 1, 2, 3, 4}, kHeadColumns,
        {bold(text(QStringLiteral("Tax Component"))), amount(QStringLiteral("Output Tax (₹)")),
         amount(QStringLiteral("Eligible ITC (₹)")), amount(QStringLiteral("Paid via ITC (₹)")),
         toned(amount(QStringLiteral("Cash Payable (₹)")), Tone::payable),
         toned(amount(QStringLiteral("Closing ITC (₹)")), Tone::credit)},
        {QStringLiteral("Central Tax (CGST)"), QStringLiteral("State Tax (SGST)"),
         QStringLiteral("Integrated Tax (IGST)"), QStringLiteral("Compensation Cess"),
         QStringLiteral("TOTAL")});
    // The total is the last of the five heads, so it becomes row 4. transposed() sets no shading,
    // so it is marked here.
    table.shadedRows = {4};
    return table;
}

// Expects the table from gstr3b(). The picked columns start at 1, not 2, because these four rows
// do have a taxable value, unlike the credit rows. With the label that makes seven cells to a row,
// matching the seven new columns. The shorter column titles and row labels replace the file's
// wording, while the figures stay the same.
ReportTable ReportTables::gstr3bOutward(const ReportTable& gstr3b) {
    // The natures of supply are the return's own long wording: they wrap and give way to the figures,
    // so the tax total stays on screen beside the labelled sidebar.
    ReportTable table =
        gstr3b.slice({outward, zeroRated, nilRatedExempt, nonGst}, {1, 2, 3, 4, 5, 6},
                     {text(QStringLiteral("Nature of Supplies")), amount(QStringLiteral("Taxable Value (₹)")),
                      amount(QStringLiteral("IGST (₹)")), amount(QStringLiteral("CGST (₹)")),
                      amount(QStringLiteral("SGST (₹)")), amount(QStringLiteral("Cess (₹)")),
                      bold(amount(QStringLiteral("Total Output Tax (₹)")))},
                     {QStringLiteral("(a) Outward taxable supplies (other than zero rated, nil rated, "
                                     "exempted)"),
                      QStringLiteral("(b) Outward taxable supplies (zero rated)"),
                      QStringLiteral("(c) Other outward supplies (nil rated, exempted)"),
                      QStringLiteral("(e) Non-GST outward supplies")});
    table.columns[0].name = true;
    return table;
}

ReportTable ReportTables::gstr3bCredit(const ReportTable& gstr3b) {
    // Column 1 is left out because it holds "-" in the credit rows. The five head columns and the
    // label fill the six columns given here, with IGST first as in the source table.
    ReportTable table =
        gstr3b.slice({itcAvailable, itcIneligible, itcNet}, kHeadColumns,
                     {text(QStringLiteral("Details")), amount(QStringLiteral("IGST (₹)")),
                      amount(QStringLiteral("CGST (₹)")), amount(QStringLiteral("SGST (₹)")),
                      amount(QStringLiteral("Cess (₹)")), bold(amount(QStringLiteral("Total Credit (₹)")))},
                     {QStringLiteral("(A) ITC Available (All Other ITC)"),
                      QStringLiteral("(B) Ineligible ITC (Section 17(5))"),
                      QStringLiteral("(C) Net ITC Available (A - B)")});
    // Row 2 is the net credit, the result of the two rows above it. gstr3b() shades no rows, so
    // slice() has no shading to bring along.
    table.shadedRows = {2};
    return table;
}

ReportTable ReportTables::gstr3bPayment(const ReportTable& gstr3b) {
    // The three picked rows become the columns after the label, and the heads become rows: the
    // output IGST, at the outward row and column 2, lands in row 0 and column 1. The labels start
    // with IGST, unlike those of gstSummaryComponents(), because gstr3b() orders its heads that
    // way. The tax payable is read from the outward row alone, which is enough while gstr3b()
    // writes 0.0 as the tax of the other three supply rows.
    ReportTable table = gstr3b.transposed(
        {outward, paidViaItc, cashPayable}, kHeadColumns,
        {text(QStringLiteral("Description")), amount(QStringLiteral("Tax Payable (₹)")),
         amount(QStringLiteral("Paid via ITC (₹)")),
         toned(amount(QStringLiteral("Tax Paid / Payable in Cash (₹)")), Tone::payable)},
        {QStringLiteral("Integrated Tax (IGST)"), QStringLiteral("Central Tax (CGST)"),
         QStringLiteral("State Tax (SGST)"), QStringLiteral("Cess"), QStringLiteral("TOTAL CASH TAX DUE")});
    // Row 4 comes from the total column, the last of the five in kHeadColumns.
    table.shadedRows = {4};
    return table;
}
