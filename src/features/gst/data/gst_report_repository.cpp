/*
 * Builds the tables of the GST returns for a period given by two date texts, along with the tax
 * liability, the purchase credit and the document numbers used. Invoice, credit-note and purchase
 * tables read the item lines themselves, while the grouped sales tables add up per-day summaries
 * obtained from DerivedTables::saleDaySource. Grouped tables then take off the period's credit
 * notes in a second query, so the sales pass has to come first. Nothing is kept between calls
 * except the app's shared connection. The SQL fragments defined at the top rely on fixed table
 * aliases (s for sales, sr and sri for notes and their lines), which each query using them must
 * declare.
 */
#include "features/gst/data/gst_report_repository.h"

#include "core/database/app_database.h"
#include "core/database/derived_tables.h"
#include "core/database/row_map.h"
#include "core/database/sql_conditions.h"
#include "core/database/sql_connection.h"
#include "core/database/sql_statement.h"
#include "core/enums/b2c_large_invoice.h"
#include "core/enums/gst_supply_kind.h"
#include "core/services/gst_calculation_service.h"
#include "core/utils/financial_year_util.h"
#include "core/utils/unit_quantity_code.h"
#include "features/gst/data/document_series.h"
#include "features/gst/data/gst_liability_totals.h"
#include "features/unit/data/unit_repository.h"

#include <QDate>
#include <QHash>
#include <QPair>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <utility>

namespace {
// Helpers taking a RowMap look a column up by name; those taking an SqlStatement go by position,
// so changing the order of a select list means changing the numbers in its row handler too.
double real(const RowMap& row, const char* column) {
    return row.value(QString::fromUtf8(column)).toDouble();
}
// The fallback stands in for NULL alone. A stored empty string comes back as an empty string, not
// as the fallback.
QString text(const RowMap& row, const char* column, const QString& fallback = QString()) {
    const SqlValue v = row.value(QString::fromUtf8(column));
    return v.isNull() ? fallback : v.toText();
}
std::optional<QString> optionalText(const RowMap& row, const char* column) {
    const SqlValue v = row.value(QString::fromUtf8(column));
    return v.isNull() ? std::nullopt : std::optional<QString>(v.toText());
}
// Meant for sums: the query adds the unrounded line amounts and the result is rounded once here,
// so small differences do not build up line by line.
double rounded(const SqlStatement& row, int column) {
    return GstCalculationService::round2(row.real(column));
}
QString text(const SqlStatement& row, int column, const QString& fallback = QString()) {
    return row.isNull(column) ? fallback : row.text(column);
}
std::optional<QString> optionalText(const SqlStatement& row, int column) {
    return row.isNull(column) ? std::nullopt : std::optional<QString>(row.text(column));
}

// The grouped tables read the per-day summaries of the sale lines (see DerivedTables), summed again
// over the period's days.
SqlConditions summaryDays(const QString& startDate, const QString& endDate) {
    // The column has no table alias, so this fits selects that read a day summary on its own,
    // where sale_date can mean one thing.
    SqlConditions c;
    return c.period(QStringLiteral("sale_date"), startDate, endDate);
}

// The longest calendar quarter, July to September, has 92 days. Counted with daysTo, 1 July to 30
// September gives 91, so a whole quarter stays within the limit.
constexpr qint64 kQuarterDays = 92;

// The line totals every grouped sales table selects, in this order from `first`.
const QString kLineSums =
    QStringLiteral("SUM(total_taxable), SUM(total_cgst), SUM(total_sgst), SUM(total_igst), SUM(total_cess), "
                   "SUM(total_value)");

// Reads six neighbouring columns, `first` being the taxable sum. It serves both kLineSums and
// kReturnLineSums because the two list their sums in the same order; a change to one must be made
// in the other and here. Row can be any struct with these six fields.
template <typename Row> void readLineSums(const SqlStatement& row, int first, Row& r) {
    r.taxableValue = rounded(row, first);
    r.cgstAmount = rounded(row, first + 1);
    r.sgstAmount = rounded(row, first + 2);
    r.igstAmount = rounded(row, first + 3);
    r.cessAmount = rounded(row, first + 4);
    r.totalValue = rounded(row, first + 5);
}

// The same totals over credit-note lines.
const QString kReturnLineSums = QStringLiteral(
    "SUM(sri.taxable_value), SUM(sri.cgst_amount), SUM(sri.sgst_amount), SUM(sri.igst_amount), "
    "SUM(sri.cess_amount), SUM(sri.total_amount)");

// The live lines of the period's live credit notes.
SqlConditions creditNoteLines(const QString& startDate, const QString& endDate) {
    // Both the note and its line must be live, since either can be deleted by itself. The
    // conditions name sr and sri, so the query has to join sales_returns and sales_return_items
    // under those aliases.
    SqlConditions c;
    c.add(QStringLiteral("sr.deleted_at IS NULL"))
        .add(QStringLiteral("sri.deleted_at IS NULL"))
        .period(QStringLiteral("sr.return_date"), startDate, endDate);
    return c;
}

// A group's figures less those credited back in it.
template <typename Row> void lessLineSums(Row& r, const Row& credited) {
    // Rounding after the subtraction clears the residue of binary fractions: 0.3 - 0.1 gives
    // 0.19999999999999998, which becomes 0.2. The result may go below zero and is left so, because
    // a credit can exceed the period's sales in its group.
    const auto less = [](double& value, double minus) {
        value = GstCalculationService::round2(value - minus);
    };
    less(r.taxableValue, credited.taxableValue);
    less(r.cgstAmount, credited.cgstAmount);
    less(r.sgstAmount, credited.sgstAmount);
    less(r.igstAmount, credited.igstAmount);
    less(r.cessAmount, credited.cessAmount);
    less(r.totalValue, credited.totalValue);
}

// A stored credit amount when there is one, else the line's tax of that head.
double eligibleHead(const RowMap& row, const char* creditColumn, const char* taxColumn) {
    // Zero is a real answer here and differs from NULL: with tax of 90, a stored credit of 0 gives
    // 0, while a NULL credit gives 90.
    const SqlValue credit = row.value(QString::fromUtf8(creditColumn));
    return credit.isNull() ? real(row, taxColumn) : credit.toDouble();
}

// A credit-note line's kind of supply, and whether its note is to a registered buyer and inter-state:
// the note's own GSTIN and supply type, else its sale's.
const QString kReturnLineKind = GstSupplyKinds::sql(QStringLiteral("sri"));
// TRIM and NULLIF turn a blank GSTIN into NULL, so that a note holding only spaces falls through
// to the sale's number. The result is 1 or 0, never NULL, which lets other conditions negate it.
// The query must join sales as s, by a LEFT JOIN if notes without a sale are to stay.
const QString kReturnRegistered = QStringLiteral(
    "(COALESCE(NULLIF(TRIM(sr.customer_gstin), ''), NULLIF(TRIM(s.customer_gstin), '')) IS NOT NULL)");
// With neither a supply type on the note nor one on its sale, the note counts as intra-state, the
// same default the sales queries use.
const QString kReturnSupplyType = QStringLiteral("COALESCE(sr.supply_type, s.supply_type, 'INTRA_STATE')");
// A note to an unregistered buyer on a large invoice is listed with the registered buyers' notes; a
// note to one on any other invoice is netted in the B2C groups instead.
const QString kReturnListed = QStringLiteral("(%1 OR COALESCE(%2, 0))")
                                  .arg(kReturnRegistered, B2cLargeInvoice::sql(QStringLiteral("s")));

// A live credit note with at least one live line. One without any came in from the cloud ahead of its
// lines: every view leaves it out, so none shows its tax without its value.
const QString kReturnHasLines = QStringLiteral("EXISTS (SELECT 1 FROM sales_return_items sri WHERE "
                                               "sri.sales_return_id = sr.id AND sri.deleted_at IS NULL)");

// Reads the lines of `sql`, each document's lines in a row (columns: the document's row number, its
// supply type, then the line's tax, CGST, SGST, IGST and cess), and hands on each document's sums.
void forEachDocument(SqlConnection& db, const QString& sql, const QList<SqlValue>& values,
                     const std::function<void(const GstOutputDocument&)>& finished) {
    // Documents are told apart by a change of row number, so a document's rows must follow one
    // another; if one came back later it would be handed on twice. The optional starts empty and
    // differs from any row number, so the first row opens a document without handing on an empty
    // one.
    std::optional<qint64> current;
    GstOutputDocument document;
    db.forEachStep(sql, values, [&](const SqlStatement& row) {
        if (row.integer(0) != current) {
            if (current)
                finished(document);
            // Assigning a fresh document sets the sums back to their starting values. The supply
            // type is taken from the first line alone, as it belongs to the document and is the
            // same on its other lines.
            current = row.integer(0);
            document = {.interState = GstLiabilityTotals::isInterState(row.text(1))};
        }
        document.tax += row.real(2);
        document.cgst += row.real(3);
        document.sgst += row.real(4);
        document.igst += row.real(5);
        document.cess += row.real(6);
    });
    // No further change of row number follows the last document, so it is handed on here. When the
    // query gave no rows, nothing is.
    if (current)
        finished(document);
}

// The unit quantity code of a product's unit: from the unit's name, else from the short name of the
// unit of that name, deactivated or not. `unit` and `shortName` are the columns of the select that hold them.
QString quantityCode(const SqlStatement& row, int unit, int shortName) {
    // A NULL unit or short name, as when the product's unit is not filled in, reaches
    // UnitQuantityCode::of as an empty string.
    return UnitQuantityCode::of(text(row, unit), text(row, shortName));
}
const QString kUnitShortName = UnitRepository::abbreviationOfSql(QStringLiteral("p.unit"));
// The taxable lines of the invoices `c` picks (on sales s), one row per invoice and rate, newest invoice
// first and its rates in ascending order. Each invoice's live lines come from derived_sale_items_rate,
// which holds their amounts; an invoice whose lines have not come in yet is left out, as every view
// leaves it. An invoice's few rates are summed and put in order here: ordering the lines by rate in the
// query would sort every invoice's lines apart and double the time.
QList<B2bSalesReportRow> invoicesByRate(SqlConnection& db, const SqlConditions& c) {
    // Rows go straight into the result, and those of the invoice being read are its tail, from
    // saleStart to the end. Only that tail is searched, added to and sorted, so finished invoices
    // stay as they are.
    QList<B2bSalesReportRow> result;
    // The invoice by its row number, which the index holds: no text to read for each line.
    std::optional<qint64> currentSale;
    // An index rather than an iterator, because appending can move the list's storage and would
    // leave an iterator dangling.
    qsizetype saleStart = 0;
    // Puts the finished invoice's rows in rate order, each sum rounded to the paisa.
    const auto finishSale = [&] {
        // Also runs before the first invoice, when the list is empty and there is nothing to sort.
        // An invoice without taxable lines leaves an empty tail in the same way.
        std::sort(
            result.begin() + saleStart, result.end(),
            [](const B2bSalesReportRow& a, const B2bSalesReportRow& b) { return a.gstRate < b.gstRate; });
        // Rounded only after the last line is in: two lines of 10.004 make 20.008 and so 20.01,
        // where rounding each first would give 20.00. The invoice value is not touched, being the
        // stored total and not a sum made here.
        for (auto r = result.begin() + saleStart; r != result.end(); ++r)
            for (double* amount :
                 {&r->taxableAmount, &r->cgstAmount, &r->sgstAmount, &r->igstAmount, &r->cessAmount})
                *amount = GstCalculationService::round2(*amount);
    };
    // The inner join drops invoices with no live line, while the left join keeps those whose
    // customer row is gone, named from the snapshot or the default text. Ordering ends on s.id so
    // that two invoices of one date and number do not mix their lines: the handler needs the lines
    // of an invoice together. The numbers used with `row` below follow this select list, the
    // supply kind being column 13.
    db.forEachStep(
        QStringLiteral("SELECT s.rowid, s.invoice_number, s.sale_date, s.customer_gstin, "
                       "COALESCE(s.customer_name_snapshot, c.name, 'Registered Customer'), "
                       "s.place_of_supply_state_name, s.total_amount, si.gst_rate, si.taxable_value, "
                       "si.cgst_amount, si.sgst_amount, si.igst_amount, si.cess_amount, ") +
            GstSupplyKinds::sql(QStringLiteral("si")) +
            QStringLiteral(" FROM sales s LEFT JOIN customers c ON c.id = s.customer_id "
                           "INNER JOIN sale_items si ON si.sale_id = s.id AND si.deleted_at IS NULL") +
            c.where() + QStringLiteral(" ORDER BY s.sale_date DESC, s.invoice_number DESC, s.id DESC"),
        c.values(), [&](const SqlStatement& row) {
            const qint64 sale = row.integer(0);
            const double rate = row.real(7);
            // Comes before the check of the supply kind. Were an invoice's first line exempt and
            // skipped first, the change of invoice would wait for a later line, and saleStart
            // would meanwhile still point at the previous invoice.
            if (sale != currentSale) {
                finishSale();
                currentSale = sale;
                saleStart = result.size();
            }
            // The table lists taxable supplies only: zero-rated, nil-rated, exempt and non-GST lines
            // have rows of their own in the return, and an invoice of only those is not listed.
            if (row.integer(13) != int(GstSupplyKind::taxable))
                return;
            // Rates are compared exactly, which works because they are read as stored and not
            // calculated. The search goes through the few rows of this invoice, so a plain scan is
            // enough.
            const auto same = std::find_if(result.begin() + saleStart, result.end(),
                                           [&](const B2bSalesReportRow& r) { return r.gstRate == rate; });
            if (same != result.end()) {
                same->taxableAmount += row.real(8);
                same->cgstAmount += row.real(9);
                same->sgstAmount += row.real(10);
                same->igstAmount += row.real(11);
                same->cessAmount += row.real(12);
                return;
            }
            // A further rate of the invoice shares the texts of its first row.
            B2bSalesReportRow r = saleStart < result.size() ? result.at(saleStart) : B2bSalesReportRow{};
            // An empty tail means this is the invoice's first taxable rate, the one time its texts
            // are read from the statement. Later rates start as a copy of that row.
            if (saleStart == result.size()) {
                r.invoiceNumber = row.text(1);
                r.saleDate = row.text(2);
                r.customerGstin = row.text(3);
                r.customerName = row.text(4);
                r.placeOfSupplyStateName = optionalText(row, 5);
                // The value of the whole invoice, repeated on each of its rate rows. An invoice of
                // 1,000 at 5% and 1,000 at 18% totals 2,230 and shows 2,230 on both rows, so
                // adding this column up would count it twice.
                r.invoiceValue = row.real(6);
            }
            // A copied row still carries the first rate's figures, so from here the rate and the
            // amounts are assigned and not added to.
            r.gstRate = rate;
            r.taxableAmount = row.real(8);
            r.cgstAmount = row.real(9);
            r.sgstAmount = row.real(10);
            r.igstAmount = row.real(11);
            r.cessAmount = row.real(12);
            result.append(std::move(r));
        });
    // The last invoice has no successor to close it, so its rows are ordered and rounded here.
    finishSale();
    return result;
}

} // namespace

// Methods that run several queries keep the returned pointer in a local, so that one connection
// serves the whole report and stays alive through it. Methods with a single query use the
// temporary, which lives until that statement ends.
std::shared_ptr<SqlConnection> GstReportRepository::_db() {
    return AppDatabase::instance().database();
}

QList<B2bSalesReportRow> GstReportRepository::getB2bSalesReport(const QString& startDate,
                                                                const QString& endDate) {
    // The live registered-buyer conditions are those of the derived_sales_b2b index, which gives the
    // invoices in date order.
    SqlConditions c;
    // TRIM of NULL is NULL, so the last test alone would already shut out a missing GSTIN. The
    // separate IS NOT NULL is there to match the index: SQLite takes up a partial index only when
    // the query's own terms show that the index's condition holds.
    c.add(QStringLiteral("s.deleted_at IS NULL"))
        .add(QStringLiteral("s.customer_gstin IS NOT NULL"))
        .add(QStringLiteral("TRIM(s.customer_gstin) != ''"))
        .period(QStringLiteral("s.sale_date"), startDate, endDate);
    return invoicesByRate(*_db(), c);
}

QList<B2cLargeReportRow> GstReportRepository::getB2cLargeReport(const QString& startDate,
                                                                const QString& endDate) {
    // The conditions of the derived_sales_b2c_large index, then the limit of each invoice's date.
    SqlConditions c;
    // The fixed amount narrows the scan, and B2cLargeInvoice::sql then decides for the invoice's
    // own date, so an invoice has to pass both. The comparison is strict: a total of exactly
    // 100000 is not listed. An invoice without a supply type counts as intra-state and drops out
    // as well.
    c.add(QStringLiteral("s.deleted_at IS NULL"))
        .add(QStringLiteral("(s.customer_gstin IS NULL OR TRIM(s.customer_gstin) = '')"))
        .add(QStringLiteral("UPPER(COALESCE(s.supply_type, 'INTRA_STATE')) = 'INTER_STATE'"))
        .add(QStringLiteral("s.total_amount > 100000"))
        .add(B2cLargeInvoice::sql(QStringLiteral("s")))
        .period(QStringLiteral("s.sale_date"), startDate, endDate);
    // The rows arrive ordered and rounded by invoicesByRate, so they are copied as they stand. Of
    // the tax heads, IGST and cess are carried over, as these are inter-state supplies.
    QList<B2cLargeReportRow> result;
    for (const B2bSalesReportRow& invoice : invoicesByRate(*_db(), c))
        result.append({.invoiceNumber = invoice.invoiceNumber,
                       .saleDate = invoice.saleDate,
                       .invoiceValue = invoice.invoiceValue,
                       .placeOfSupplyStateName = invoice.placeOfSupplyStateName,
                       .gstRate = invoice.gstRate,
                       .taxableValue = invoice.taxableAmount,
                       .igstAmount = invoice.igstAmount,
                       .cessAmount = invoice.cessAmount});
    return result;
}

// Gives one row per note and rate, so a note with lines at 5% and 18% appears twice. A note's
// details come from the note first and from its sale where the note has none.
QList<CreditNoteReportRow> GstReportRepository::getCreditNoteReport(const QString& startDate,
                                                                    const QString& endDate) {
    // Notes on taxable supplies, as B2B and B2C list them; those on other supplies are netted in the
    // table of nil-rated, exempt and non-GST supplies and in their rows of the outward supplies. Of the
    // notes to unregistered buyers only those on large invoices are listed: the others are netted in
    // the B2C groups.
    SqlConditions c = creditNoteLines(startDate, endDate);
    // getB2cSalesReport applies the same kind test with kReturnListed negated. The two must stay
    // opposites, or a taxable note would be counted in both tables or in neither.
    c.add(kReturnLineKind + QStringLiteral(" = ") + QString::number(int(GstSupplyKind::taxable)))
        .add(kReturnListed);
    QList<CreditNoteReportRow> result;
    // The texts outside the sums belong to the note, its sale or the customer, so they are the
    // same for the lines of a group and need no aggregate. "buyer_gstin IS NULL" yields 0 for
    // registered buyers and 1 for others, which puts registered ones first; "1 DESC" refers to the
    // first column, the note number. The left joins keep notes whose sale or customer is not
    // found.
    _db()->forEachStep(
        QStringLiteral(
            "SELECT COALESCE(sr.credit_note_number, sr.return_number), sr.return_date, "
            "COALESCE(sr.original_invoice_number, s.invoice_number, 'INV-N/A'), "
            "COALESCE(sr.original_invoice_date, s.sale_date), "
            "COALESCE(NULLIF(TRIM(sr.customer_gstin), ''), NULLIF(TRIM(s.customer_gstin), '')) AS "
            "buyer_gstin, "
            "COALESCE(sr.customer_name_snapshot, s.customer_name_snapshot, c.name, 'Walk-in Customer'), "
            "COALESCE(sr.place_of_supply_state_name, s.place_of_supply_state_name), sri.gst_rate, "
            "SUM(sri.taxable_value), SUM(sri.cgst_amount), SUM(sri.sgst_amount), SUM(sri.igst_amount), "
            "SUM(sri.cess_amount), sr.total_amount "
            "FROM sales_return_items sri INNER JOIN sales_returns sr ON sr.id = sri.sales_return_id "
            "LEFT JOIN sales s ON s.id = sr.sale_id LEFT JOIN customers c ON c.id = s.customer_id") +
            c.where() +
            QStringLiteral(
                " GROUP BY sr.id, sri.gst_rate ORDER BY buyer_gstin IS NULL, sr.return_date DESC, 1 DESC, "
                "sri.gst_rate ASC"),
        c.values(), [&](const SqlStatement& row) {
            CreditNoteReportRow r;
            r.noteNumber = row.text(0);
            r.noteDate = row.text(1);
            r.originalInvoiceNumber = row.text(2);
            r.originalInvoiceDate = optionalText(row, 3);
            r.customerGstin = optionalText(row, 4);
            r.customerName = row.text(5);
            r.placeOfSupplyStateName = optionalText(row, 6);
            r.gstRate = row.real(7);
            r.taxableValue = rounded(row, 8);
            r.cgstAmount = rounded(row, 9);
            r.sgstAmount = rounded(row, 10);
            r.igstAmount = rounded(row, 11);
            r.cessAmount = rounded(row, 12);
            // The whole note's total from its header, the same on each rate row of the note, and
            // therefore not to be summed over rows.
            r.noteValue = row.real(13);
            result << r;
        });
    return result;
}

// Sales are added with sign 1 and credit notes with sign -1 into four fixed rows, which come back
// even when the period has nothing in them.
QList<NilRatedSupplyRow> GstReportRepository::getNilRatedSupplies(const QString& startDate,
                                                                  const QString& endDate) {
    const std::shared_ptr<SqlConnection> db = _db();
    // The return's order: inter-state then intra-state to registered persons, then the same to
    // unregistered ones.
    QList<NilRatedSupplyRow> result{{.interState = true, .registered = true},
                                    {.interState = false, .registered = true},
                                    {.interState = true, .registered = false},
                                    {.interState = false, .registered = false}};
    // Both queries must select supply type, registered flag, supply kind and value in that order,
    // since this one handler reads them.
    const auto add = [&](const SqlStatement& row, double sign) {
        const bool interState = GstLiabilityTotals::isInterState(row.text(0));
        const bool registered = row.integer(1) != 0;
        // Works out the place in the fixed order above: registered adds 0 and unregistered 2,
        // inter-state 0 and intra-state 1. Registered intra-state is 0 + 1, the second row;
        // unregistered inter-state is 2 + 0, the third. Reordering the list would send the values
        // to the wrong rows.
        NilRatedSupplyRow& r = result[(registered ? 0 : 2) + (interState ? 0 : 1)];
        const double value = sign * row.real(3);
        switch (GstSupplyKind(row.integer(2))) {
        case GstSupplyKind::nilRated:
            r.nilRated += value;
            break;
        case GstSupplyKind::exempt:
            r.exempted += value;
            break;
        case GstSupplyKind::nonGst:
            r.nonGst += value;
            break;
        default:
            break;
        }
    };
    // One list of kinds filters both the sales and the credit notes, so a credit cannot be taken
    // off for a kind whose sales were not added.
    const QString kinds = QStringLiteral(" IN (%1, %2, %3)")
                              .arg(int(GstSupplyKind::nilRated))
                              .arg(int(GstSupplyKind::exempt))
                              .arg(int(GstSupplyKind::nonGst));
    SqlConditions days = summaryDays(startDate, endDate);
    days.add(QStringLiteral("supply_kind") + kinds);
    // The source brings its own SQL and the values bound inside it. Its text stands in FROM, ahead
    // of the WHERE, so its values must go ahead of the conditions' values when the two lists are
    // joined.
    const DerivedTables::SaleDaySource kindsDays =
        DerivedTables::saleDaySource(*db, DerivedTables::SaleDaySummary::kinds, startDate, endDate);
    db->forEachStep(QStringLiteral("SELECT COALESCE(supply_type, 'INTRA_STATE'), registered, supply_kind, "
                                   "SUM(total_taxable) FROM ") +
                        kindsDays.sql + days.where() + QStringLiteral(" GROUP BY 1, 2, 3"),
                    kindsDays.values + days.values(), [&](const SqlStatement& row) { add(row, 1); });
    SqlConditions credited = creditNoteLines(startDate, endDate);
    credited.add(kReturnLineKind + kinds);
    // The joined sale lends its supply type and GSTIN to notes that lack them. A left join is used
    // because a note without its sale still has to reduce the table.
    db->forEachStep(QStringLiteral("SELECT ") + kReturnSupplyType + QStringLiteral(", ") + kReturnRegistered +
                        QStringLiteral(", ") + kReturnLineKind +
                        QStringLiteral(", SUM(sri.taxable_value) FROM sales_return_items sri INNER JOIN "
                                       "sales_returns sr ON sr.id = sri.sales_return_id LEFT JOIN sales s ON "
                                       "s.id = sr.sale_id") +
                        credited.where() + QStringLiteral(" GROUP BY 1, 2, 3"),
                    credited.values(), [&](const SqlStatement& row) { add(row, -1); });
    // Rounding waits until sales and credits are both in, so that it happens once on the net
    // figure. A row may be negative when the period credits more than it sold.
    for (NilRatedSupplyRow& r : result)
        for (double* value : {&r.nilRated, &r.exempted, &r.nonGst})
            *value = GstCalculationService::round2(*value);
    return result;
}

// Groups are identified by place of supply, supply type and rate. Sales fill them first, then
// credits are taken off the matching group.
QList<B2cSalesReportRow> GstReportRepository::getB2cSalesReport(const QString& startDate,
                                                                const QString& endDate) {
    const std::shared_ptr<SqlConnection> db = _db();
    SqlConditions c = summaryDays(startDate, endDate);
    // Large invoices are left out here because getB2cLargeReport lists them one by one.
    c.add(QStringLiteral("supply_kind = ") + QString::number(int(GstSupplyKind::taxable)))
        .add(QStringLiteral("b2c_large = 0"));
    QList<B2cSalesReportRow> result;
    const DerivedTables::SaleDaySource b2cDays =
        DerivedTables::saleDaySource(*db, DerivedTables::SaleDaySummary::b2c, startDate, endDate);
    // Five columns come before the line sums, which is why they are read from position 5 below.
    db->forEachStep(QStringLiteral("SELECT place_of_supply_state_name, supply_type, gst_rate, "
                                   "SUM(invoice_count), SUM(gross_amount), ") +
                        kLineSums + QStringLiteral(" FROM ") + b2cDays.sql + c.where() +
                        QStringLiteral(" GROUP BY place_of_supply_state_name, supply_type, gst_rate "
                                       "ORDER BY supply_type ASC, gst_rate ASC"),
                    b2cDays.values + c.values(), [&](const SqlStatement& row) {
                        B2cSalesReportRow r;
                        r.placeOfSupplyStateName = optionalText(row, 0);
                        // The default gives a group without a supply type the same text that
                        // kReturnSupplyType gives a note, so that the two can match further down.
                        r.supplyType = text(row, 1, QStringLiteral("INTRA_STATE"));
                        r.gstRate = row.real(2);
                        r.invoiceCount = row.integer(3);
                        r.grossAmount = rounded(row, 4);
                        readLineSums(row, 5, r);
                        result << r;
                    });

    // Net of the period's notes to unregistered buyers on these invoices, group by group; a group only
    // credited in the period (a note on an earlier month's sale) shows as a negative one.
    SqlConditions credited = creditNoteLines(startDate, endDate);
    // Negating works on notes without a sale because kReturnListed turns an undecided
    // large-invoice test into 0. Left as NULL, its negation would be NULL too and the note would
    // vanish from both tables.
    credited.add(kReturnLineKind + QStringLiteral(" = ") + QString::number(int(GstSupplyKind::taxable)))
        .add(QStringLiteral("NOT ") + kReturnListed);
    db->forEachStep(
        QStringLiteral("SELECT COALESCE(sr.place_of_supply_state_name, s.place_of_supply_state_name), ") +
            kReturnSupplyType + QStringLiteral(", sri.gst_rate, SUM(sri.unit_price * sri.quantity), ") +
            kReturnLineSums +
            QStringLiteral(" FROM sales_return_items sri INNER JOIN sales_returns sr ON sr.id = "
                           "sri.sales_return_id LEFT JOIN sales s ON s.id = sr.sale_id") +
            credited.where() + QStringLiteral(" GROUP BY 1, 2, 3"),
        credited.values(), [&](const SqlStatement& row) {
            B2cSalesReportRow less;
            less.placeOfSupplyStateName = optionalText(row, 0);
            less.supplyType = row.text(1);
            less.gstRate = row.real(2);
            // Price times quantity, before discount, to be set against the group's gross amount
            // and not against its taxable value.
            less.grossAmount = rounded(row, 3);
            readLineSums(row, 4, less);
            // Two unset places of supply compare equal, so credits without a place come off the
            // sales group without one.
            auto found = std::find_if(result.begin(), result.end(), [&](const B2cSalesReportRow& r) {
                return r.placeOfSupplyStateName == less.placeOfSupplyStateName &&
                       r.supplyType == less.supplyType && r.gstRate == less.gstRate;
            });
            // A blank group is put in first and the credit then taken off it like any other: a
            // lone credit of 500 becomes 0 - 500 = -500.
            if (found == result.end()) {
                B2cSalesReportRow r;
                r.placeOfSupplyStateName = less.placeOfSupplyStateName;
                r.supplyType = less.supplyType;
                r.gstRate = less.gstRate;
                // Inserting by supply type and rate keeps the order the sales query gave. The
                // insert can move the list's storage, so `found` is set from the iterator it
                // returns; an older one would no longer be valid.
                found = result.insert(
                    std::upper_bound(result.begin(), result.end(), r,
                                     [](const B2cSalesReportRow& a, const B2cSalesReportRow& b) {
                                         return std::pair(a.supplyType, a.gstRate) <
                                                std::pair(b.supplyType, b.gstRate);
                                     }),
                    r);
            }
            lessLineSums(*found, less);
            // lessLineSums covers the six line sums, so the gross amount is reduced separately.
            // The invoice count stays, since a credit note does not undo the issue of an invoice.
            found->grossAmount = GstCalculationService::round2(found->grossAmount - less.grossAmount);
        });
    return result;
}

// Counts notes, not lines, that the other tables net without listing. A note with both an unlisted
// taxable line and a line of another kind is counted once under each heading.
CreditNotesNetted GstReportRepository::getCreditNotesNetted(const QString& startDate,
                                                            const QString& endDate) {
    const SqlConditions c = creditNoteLines(startDate, endDate);
    const QString taxable =
        kReturnLineKind + QStringLiteral(" = ") + QString::number(int(GstSupplyKind::taxable));
    CreditNotesNetted netted;
    // CASE without ELSE gives NULL for lines that do not fit, and COUNT passes over NULL, so
    // DISTINCT sees just the ids of fitting notes. In SQL, NOT binds looser than "=", so "NOT %1"
    // negates the whole comparison. With no GROUP BY the query returns one row even for a period
    // without notes, which sets both counts to 0.
    _db()->forEachStep(
        QStringLiteral(
            "SELECT COUNT(DISTINCT CASE WHEN %1 AND NOT %2 THEN sr.id END), "
            "COUNT(DISTINCT CASE WHEN NOT %1 THEN sr.id END) "
            "FROM sales_return_items sri INNER JOIN sales_returns sr ON sr.id = sri.sales_return_id "
            "LEFT JOIN sales s ON s.id = sr.sale_id")
                .arg(taxable, kReturnListed) +
            c.where(),
        c.values(), [&](const SqlStatement& row) {
            netted.inB2cSummary = row.integer(0);
            netted.inNilRated = row.integer(1);
        });
    return netted;
}

// Counts the sales and credit notes whose headers are here without their lines, the documents the
// other reports leave out.
GstLinesAwaited GstReportRepository::getLinesAwaited(const QString& startDate, const QString& endDate) {
    const std::shared_ptr<SqlConnection> db = _db();
    SqlConditions sales = summaryDays(startDate, endDate);
    sales.add(QStringLiteral("lineless = 1"));
    const DerivedTables::SaleDaySource linelessDays =
        DerivedTables::saleDaySource(*db, DerivedTables::SaleDaySummary::lineless, startDate, endDate);
    // creditNoteLines cannot be used for this, because it asks for a live line and these notes are
    // the ones that have none.
    SqlConditions notes;
    notes.add(QStringLiteral("sr.deleted_at IS NULL"))
        .add(QStringLiteral("NOT ") + kReturnHasLines)
        .period(QStringLiteral("sr.return_date"), startDate, endDate);
    // TOTAL gives 0.0 where SUM would give NULL over no rows, so a period without such sales needs
    // no special case. It returns a floating-point number even for whole counts, hence the
    // llround.
    return {.sales = std::llround(
                db->queryValue(QStringLiteral("SELECT TOTAL(sales) FROM ") + linelessDays.sql + sales.where(),
                               linelessDays.values + sales.values())
                    .toDouble()),
            .creditNotes =
                db->queryValue(QStringLiteral("SELECT COUNT(*) FROM sales_returns sr") + notes.where(),
                               notes.values())
                    .toInteger()};
}

// Groups by HSN code and rate: the sales make the groups, the credits reduce them, and a last sort
// puts groups that came from credits alone in their place.
QList<HsnSummaryReportRow> GstReportRepository::getHsnSummaryReport(const QString& startDate,
                                                                    const QString& endDate) {
    const std::shared_ptr<SqlConnection> db = _db();
    // Over more than a quarter the days are read in group order (derived_sale_day_hsn_groups): the
    // unary plus keeps the date index, which would need a sort of every day's groups, out of it.
    const QDate start = QDate::fromString(startDate, Qt::ISODate);
    const QDate end = QDate::fromString(endDate, Qt::ISODate);
    // Dates that cannot be parsed count as a long period, which affects the reading order and not
    // the result. A financial year, 1 April to 31 March, spans 364 or 365 days and takes the long
    // way; a single month takes the date index.
    const bool longPeriod = !start.isValid() || !end.isValid() || start.daysTo(end) > kQuarterDays;
    SqlConditions c;
    // The plus leaves the value as it is, so both forms pick the same days.
    c.period(longPeriod ? QStringLiteral("+sale_date") : QStringLiteral("sale_date"), startDate, endDate);
    QList<HsnSummaryReportRow> result;
    // Name and unit come from one product of the group's lines.
    const DerivedTables::SaleDaySource hsnDays =
        DerivedTables::saleDaySource(*db, DerivedTables::SaleDaySummary::hsn, startDate, endDate);
    // Grouping is finished in the inner select before products are joined, so the join adds one
    // product per group and cannot multiply the sums. MAX(product_id) merely picks one of the
    // group's products. The left join keeps groups whose product row is missing. The unit's short
    // name refers to p and so has to be in the outer select.
    db->forEachStep(
        QStringLiteral("SELECT g.hsn_code, p.name, p.unit, g.gst_rate, g.qty, g.taxable, g.cgst, g.sgst, "
                       "g.igst, g.cess, g.value, ") +
            kUnitShortName +
            QStringLiteral(" FROM (SELECT hsn_code, gst_rate, MAX(product_id) AS product_id, "
                           "SUM(total_qty) AS qty, SUM(total_taxable) AS taxable, SUM(total_cgst) AS cgst, "
                           "SUM(total_sgst) AS sgst, SUM(total_igst) AS igst, SUM(total_cess) AS cess, "
                           "SUM(total_value) AS value FROM ") +
            hsnDays.sql + c.where() +
            QStringLiteral(" GROUP BY hsn_code, gst_rate) g LEFT JOIN products p ON p.id = g.product_id "
                           "ORDER BY g.hsn_code ASC"),
        hsnDays.values + c.values(), [&](const SqlStatement& row) {
            HsnSummaryReportRow r;
            r.hsnCode = text(row, 0, QStringLiteral("N/A"));
            r.description = text(row, 1, QStringLiteral("HSN Group"));
            // Columns 2 and 11 are the unit and its short name. The credit-note query below keeps
            // both at the same positions.
            r.uqc = quantityCode(row, 2, 11);
            r.gstRate = row.real(3);
            r.totalQuantity = row.real(4);
            readLineSums(row, 5, r);
            result << r;
        });

    // Less the lines of the period's credit notes, group by group; a group only credited shows as
    // a negative one.
    QHash<QPair<QString, double>, qsizetype> groupOf;
    // Maps code and rate to a position in the list. Positions stay right because later groups are
    // appended at the end, and sorting is put off until the map is no longer needed.
    for (qsizetype i = 0; i < result.size(); ++i)
        groupOf.insert({result.at(i).hsnCode, result.at(i).gstRate}, i);
    // A line's own HSN code goes first, then its product's, then N/A, the text also used for sales
    // without a code, so that both fall into one group. MAX serves to choose a single name and
    // unit for the group. The conditions are built twice, for their text and for their values, and
    // must get the same dates both times.
    db->forEachStep(
        QStringLiteral("SELECT COALESCE(sri.hsn_code, p.hsn_code, 'N/A'), MAX(p.name), MAX(p.unit), "
                       "sri.gst_rate, SUM(sri.quantity), ") +
            kReturnLineSums + QStringLiteral(", MAX(") + kUnitShortName + QStringLiteral(")") +
            QStringLiteral(" FROM sales_return_items sri INNER JOIN sales_returns sr ON sr.id = "
                           "sri.sales_return_id INNER JOIN products p ON p.id = sri.product_id") +
            creditNoteLines(startDate, endDate).where() +
            QStringLiteral(" GROUP BY COALESCE(sri.hsn_code, p.hsn_code, 'N/A'), sri.gst_rate"),
        creditNoteLines(startDate, endDate).values(), [&](const SqlStatement& row) {
            HsnSummaryReportRow credited;
            credited.hsnCode = text(row, 0, QStringLiteral("N/A"));
            credited.gstRate = row.real(3);
            credited.totalQuantity = row.real(4);
            readLineSums(row, 5, credited);
            const auto found = groupOf.constFind({credited.hsnCode, credited.gstRate});
            // A group seen only in credits takes its name and unit from the credited product, and
            // starts with no sales to subtract from.
            if (found == groupOf.constEnd()) {
                HsnSummaryReportRow r;
                r.hsnCode = credited.hsnCode;
                r.description = text(row, 1, QStringLiteral("HSN Group"));
                r.uqc = quantityCode(row, 2, 11);
                r.gstRate = credited.gstRate;
                // The size before the append is the index the new row will have, so the map entry
                // has to be made before the row is added.
                groupOf.insert({r.hsnCode, r.gstRate}, result.size());
                result << r;
            }
            // By now the group is in the map, found or just added, so one path does the
            // subtraction for both. The reference is taken after the append, which could have
            // moved the list.
            HsnSummaryReportRow& r = result[groupOf.value({credited.hsnCode, credited.gstRate})];
            // Quantities are not rounded, as they are not money. With 10 sold and 2 returned the
            // group shows 8; with 2 returned and none sold, -2.
            r.totalQuantity -= credited.totalQuantity;
            lessLineSums(r, credited);
        });
    // A stable sort keeps rows of one code in the order they had, with groups added from credits
    // after those that had sales.
    std::stable_sort(
        result.begin(), result.end(),
        [](const HsnSummaryReportRow& a, const HsnSummaryReportRow& b) { return a.hsnCode < b.hsnCode; });
    return result;
}

// Takes in supplies of whatever kind, since neither the sales nor the credits are filtered by it
// here.
QList<GstRateWiseSummaryRow> GstReportRepository::getGstRateWiseSummary(const QString& startDate,
                                                                        const QString& endDate) {
    const std::shared_ptr<SqlConnection> db = _db();
    const SqlConditions c = summaryDays(startDate, endDate);
    QList<GstRateWiseSummaryRow> result;
    const DerivedTables::SaleDaySource ratesDays =
        DerivedTables::saleDaySource(*db, DerivedTables::SaleDaySummary::rates, startDate, endDate);
    db->forEachStep(
        QStringLiteral("SELECT gst_rate, SUM(total_tax), ") + kLineSums + QStringLiteral(" FROM ") +
            ratesDays.sql + c.where() + QStringLiteral(" GROUP BY gst_rate ORDER BY gst_rate ASC"),
        ratesDays.values + c.values(), [&](const SqlStatement& row) {
            GstRateWiseSummaryRow r;
            r.gstRate = row.real(0);
            // Starts at 2, after the rate and the tax sum, and so ends at column 7, the total
            // value that is checked for NULL below.
            readLineSums(row, 2, r);
            // A summary without a tax sum has it made up from the heads. With CGST 90 and SGST 90
            // the tax is 180.
            r.totalTax =
                row.isNull(1)
                    ? GstCalculationService::round2(r.cgstAmount + r.sgstAmount + r.igstAmount + r.cessAmount)
                    : rounded(row, 1);
            // Needs totalTax from the step above: without a stored total, 1,000 taxable and 180
            // tax give 1,180. It replaces the value readLineSums has just set from the same
            // column.
            r.totalValue =
                row.isNull(7) ? GstCalculationService::round2(r.taxableValue + r.totalTax) : rounded(row, 7);
            result << r;
        });

    // Less the lines of the period's credit notes, rate by rate.
    db->forEachStep(
        QStringLiteral("SELECT sri.gst_rate, SUM(sri.tax_amount), ") + kReturnLineSums +
            QStringLiteral(" FROM sales_return_items sri INNER JOIN sales_returns sr ON sr.id = "
                           "sri.sales_return_id") +
            creditNoteLines(startDate, endDate).where() + QStringLiteral(" GROUP BY sri.gst_rate"),
        creditNoteLines(startDate, endDate).values(), [&](const SqlStatement& row) {
            GstRateWiseSummaryRow credited;
            credited.gstRate = row.real(0);
            readLineSums(row, 2, credited);
            auto found = std::find_if(result.begin(), result.end(), [&](const GstRateWiseSummaryRow& r) {
                return r.gstRate == credited.gstRate;
            });
            if (found == result.end()) {
                GstRateWiseSummaryRow r;
                r.gstRate = credited.gstRate;
                // Placed by rate, so the list stays in ascending order without being sorted again.
                // The returned iterator replaces the one the insert may have made invalid.
                found = result.insert(
                    std::upper_bound(result.begin(), result.end(), r,
                                     [](const auto& a, const auto& b) { return a.gstRate < b.gstRate; }),
                    r);
            }
            lessLineSums(*found, credited);
            // The tax sum is not among the six figures lessLineSums handles, so it is netted on
            // its own.
            found->totalTax = GstCalculationService::round2(found->totalTax - rounded(row, 1));
        });
    return result;
}

// Gives one row per purchase line, without grouping, so a bill with three lines appears three
// times.
QList<PurchaseItcReportRow> GstReportRepository::getPurchaseItcReport(const QString& startDate,
                                                                      const QString& endDate) {
    SqlConditions c;
    c.add(QStringLiteral("p.deleted_at IS NULL"))
        .add(QStringLiteral("pi.deleted_at IS NULL"))
        .period(QStringLiteral("p.purchase_date"), startDate, endDate);
    // Reads the rows into memory by column name, where the sales reports step through a statement
    // by position; the names in the select are the ones looked up below.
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
        // The row keeps the stored text, unset included, while the test below treats an unset
        // value as ELIGIBLE. A line can therefore show no eligibility and still carry credit.
        r.itcEligibility = optionalText(row, "itc_eligibility");
        if (GstLiabilityTotals::isEligible(text(row, "itc_eligibility", QStringLiteral("ELIGIBLE")))) {
            // Each head is decided separately: a line may have a stored CGST credit and fall back
            // to the full tax for SGST. For a line that is not eligible these four fields stay as
            // the row was created.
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

// Feeds one GstLiabilityTotals from five passes: sales tax, credit-note tax, supply values by
// kind, the credits against those values, and purchases.
GstTaxLiabilitySummary GstReportRepository::getTaxLiabilitySummary(const QString& startDate,
                                                                   const QString& endDate) {
    const std::shared_ptr<SqlConnection> db = _db();
    GstLiabilityTotals totals;

    // Each document's tax from its live lines, as every other view takes it: a header whose lines
    // have not come in yet adds neither tax nor value. The sales come summed by day (see
    // DerivedTables): those whose heads agree together, each other one on its own row.
    const SqlConditions days = summaryDays(startDate, endDate);
    const DerivedTables::SaleDaySource outputDays =
        DerivedTables::saleDaySource(*db, DerivedTables::SaleDaySummary::output, startDate, endDate);
    // The rows are not grouped again, because `totals` takes them one at a time and needs the
    // supply type and the agreeing flag of each. The source's values again go before those of the
    // conditions.
    db->forEachStep(QStringLiteral("SELECT inter, agreeing, tax, cgst, sgst, igst, cess FROM ") +
                        outputDays.sql + days.where(),
                    outputDays.values + days.values(), [&](const SqlStatement& row) {
                        const GstOutputDocument sales{.interState = row.integer(0) != 0,
                                                      .tax = row.real(2),
                                                      .cgst = row.real(3),
                                                      .sgst = row.real(4),
                                                      .igst = row.real(5),
                                                      .cess = row.real(6)};
                        // Sales already added together may go only to addAgreeingSales. A row that
                        // is a single sale goes to addSale, which gets that document's tax and
                        // heads by themselves.
                        if (row.integer(1) != 0)
                            totals.addAgreeingSales(sales);
                        else
                            totals.addSale(sales);
                    });

    // The test for live lines stands in the join below, so the conditions here concern the note's
    // header alone.
    SqlConditions returnsWhere;
    returnsWhere.add(QStringLiteral("sr.deleted_at IS NULL"))
        .period(QStringLiteral("sr.return_date"), startDate, endDate);
    // The select list must keep to the seven columns forEachDocument expects, starting with the
    // row number that marks where one note ends. Lines are summed per note first, so addReturn
    // gets whole documents and not lines.
    forEachDocument(
        *db,
        QStringLiteral(
            "SELECT sr.rowid, COALESCE(sr.supply_type, 'INTRA_STATE'), sri.tax_amount, "
            "sri.cgst_amount, sri.sgst_amount, sri.igst_amount, sri.cess_amount FROM sales_returns sr "
            "INNER JOIN sales_return_items sri ON sri.sales_return_id = sr.id AND "
            "sri.deleted_at IS NULL") +
            returnsWhere.where(),
        returnsWhere.values(), [&](const GstOutputDocument& note) { totals.addReturn(note); });

    // The outward supplies by kind, from the sale lines and less the credit-note lines.
    const DerivedTables::SaleDaySource kindsDays =
        DerivedTables::saleDaySource(*db, DerivedTables::SaleDaySummary::kinds, startDate, endDate);
    // A separate pass, because the output rows above carry tax by document and not value by kind.
    // The same day conditions serve both.
    db->forEachStep(QStringLiteral("SELECT supply_kind, SUM(total_taxable) FROM ") + kindsDays.sql +
                        days.where() + QStringLiteral(" GROUP BY supply_kind"),
                    kindsDays.values + days.values(), [&](const SqlStatement& row) {
                        totals.addSupplyValue(GstSupplyKind(row.integer(0)), row.real(1));
                    });
    const SqlConditions credited = creditNoteLines(startDate, endDate);
    db->forEachStep(QStringLiteral("SELECT ") + kReturnLineKind +
                        QStringLiteral(", SUM(sri.taxable_value) FROM sales_return_items sri INNER JOIN "
                                       "sales_returns sr ON sr.id = sri.sales_return_id") +
                        credited.where() + QStringLiteral(" GROUP BY 1"),
                    credited.values(), [&](const SqlStatement& row) {
                        // The minus sign turns the same call into a deduction: 1,000 of exempt
                        // sales and 200 credited leave 800 for that kind.
                        totals.addSupplyValue(GstSupplyKind(row.integer(0)), -row.real(1));
                    });

    SqlConditions purchaseWhere;
    purchaseWhere.add(QStringLiteral("p.deleted_at IS NULL"))
        .add(QStringLiteral("pi.deleted_at IS NULL"))
        .period(QStringLiteral("p.purchase_date"), startDate, endDate);
    db->forEachStep(
        QStringLiteral(
            "SELECT COALESCE(p.supply_type, 'INTRA_STATE'), COALESCE(pi.itc_eligibility, 'ELIGIBLE'), "
            "pi.taxable_value, pi.tax_amount, pi.cgst_amount, pi.sgst_amount, pi.igst_amount, "
            "pi.cess_amount, pi.itc_cgst_amount, pi.itc_sgst_amount, pi.itc_igst_amount, "
            "pi.itc_cess_amount "
            "FROM purchase_items pi INNER JOIN purchases p ON p.id = pi.purchase_id") +
            purchaseWhere.where(),
        purchaseWhere.values(), [&](const SqlStatement& row) {
            // Lines that are not eligible are handed over as well, marked as such, so the decision
            // on their credit lies with GstLiabilityTotals. Both missing texts have been given
            // defaults in the query, so neither test sees NULL.
            totals.addPurchaseLine({.interState = GstLiabilityTotals::isInterState(row.text(0)),
                                    .eligible = GstLiabilityTotals::isEligible(row.text(1)),
                                    .taxable = row.real(2),
                                    .tax = row.real(3),
                                    .cgst = row.real(4),
                                    .sgst = row.real(5),
                                    .igst = row.real(6),
                                    .cess = row.real(7),
                                    .itcCgst = row.real(8),
                                    .itcSgst = row.real(9),
                                    .itcIgst = row.real(10),
                                    .itcCess = row.real(11)});
        });
    // Taken last: a figure added after this call would be missing from the result.
    return totals.summary();
}

// Derived from the liability summary of the same period and not queried separately, so the two
// agree.
GstSummaryData GstReportRepository::getGstSummaryData(const QString& startDate, const QString& endDate) {
    return GstSummaryData::fromTaxLiability(getTaxLiabilitySummary(startDate, endDate));
}

// Answers from the register gst_documents if it has something for the period, and otherwise works
// the ranges out from the sales and credit notes themselves. The label comes between the two dates
// in the parameter list, and as all three are strings the compiler will not notice a swap.
QList<GstDocumentSummaryRow> GstReportRepository::getGstDocumentSummary(const QString& startDate,
                                                                        const QString& financialYearLabel,
                                                                        const QString& endDate) {
    const std::shared_ptr<SqlConnection> db = _db();
    // A period from one financial year into the next would lose the part outside the label's year.
    const QDate start = QDate::fromString(startDate, Qt::ISODate);
    const QDate end = QDate::fromString(endDate, Qt::ISODate);
    // India's financial year starts on 1 April, so 1 March to 30 April covers two of them. The
    // label would keep one month and lose the other, so it is dropped and the dates alone decide.
    // If a date cannot be parsed, the label stays in use.
    const bool crossesYears =
        start.isValid() && end.isValid() &&
        FinancialYearUtil::getFinancialYear(start) != FinancialYearUtil::getFinancialYear(end);

    SqlConditions c;
    // Purchase bills are numbered here too, but they are inward documents.
    c.add(QStringLiteral("source_table IN ('sales', 'sales_returns')"))
        .addIfGiven(QStringLiteral("financial_year = ?"), crossesYears ? QString() : financialYearLabel)
        .period(QStringLiteral("document_date"), startDate, endDate);
    // Documents without a series are gathered under GEN, and the same expression is repeated in
    // GROUP BY so that they share a group with those stored as GEN. Cancelled documents remain in
    // the issued count and are also counted by themselves: 50 issued with 2 cancelled shows 50 and
    // 2.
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
    // Either the register or the tables below supply the rows, not a mixture, since a document
    // present in both would be counted twice.
    if (!rows.isEmpty())
        return result;

    // One row per series, like the register: a series is the prefix with a device's code, or the bare
    // prefix for numbers written in the older dated form.
    const auto fallback = [&](const QString& table, const QString& number, const QString& dateColumn,
                              const QString& type, DocumentSeries::Kind kind) {
        // The table is queried without an alias, so column names are plain. The financial-year
        // label has no part here; the dates set the period.
        SqlConditions where;
        where.add(QStringLiteral("deleted_at IS NULL")).period(dateColumn, startDate, endDate);
        const QString series = DocumentSeries::seriesSql(number, kind);
        // `number` is an SQL expression and may be more than a column name; it is put in twice
        // through %2. The conditions are appended after arg has run, so their text is not searched
        // for placeholders. GROUP BY 1 groups by the series worked out from the number.
        const QList<RowMap> found =
            db->query(QStringLiteral("SELECT %1 AS series, MIN(%2) AS min_num, MAX(%2) AS max_num, "
                                     "COUNT(*) AS total_issued FROM %3")
                              .arg(series, number, table) +
                          where.where() + QStringLiteral(" GROUP BY 1 ORDER BY 1"),
                      where.values());
        for (const RowMap& group : found) {
            // The cancelled count is not set, because this query does not look for cancelled
            // documents.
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
    // A note without a credit-note number goes by its return number, the same choice
    // getCreditNoteReport makes, so both reports name it alike.
    fallback(QStringLiteral("sales_returns"), QStringLiteral("COALESCE(credit_note_number, return_number)"),
             QStringLiteral("return_date"), QStringLiteral("CREDIT_NOTE"), DocumentSeries::Kind::creditNote);
    return result;
}
