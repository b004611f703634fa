/*
 * Works the GST reports out directly from the sale, return and purchase tables. Each report
 * filters the live lines of the period, groups them in SQL and reads the sums into report rows.
 * The B2C, HSN and rate-wise reports then run a second query over the return lines and take them
 * off through lessCredited; B2B and large B2C leave that to the separate credit-note table. The
 * tax liability is fed into GstLiabilityTotals, and the nil-rated table fills four fixed rows. The
 * shared SQL pieces rely on the table aliases used in the queries.
 */
#include "gst_report_reference.h"

#include "core/database/row_map.h"
#include "core/database/sql_conditions.h"
#include "core/database/sql_connection.h"
#include "core/services/gst_calculation_service.h"
#include "core/utils/unit_quantity_code.h"
#include "features/gst/data/gst_liability_totals.h"

#include <algorithm>
#include <optional>

namespace {
double real(const RowMap& row, const char* column) {
    return row.value(QString::fromUtf8(column)).toDouble();
}
// Applied to sums SQL has already added up, so a group is rounded once and not line by line.
double rounded(const RowMap& row, const char* column) {
    return GstCalculationService::round2(real(row, column));
}
// The fallback replaces NULL only; an empty string in the column is returned as it is.
QString text(const RowMap& row, const char* column, const QString& fallback = QString()) {
    const SqlValue v = row.value(QString::fromUtf8(column));
    return v.isNull() ? fallback : v.toText();
}
// Keeps NULL apart from an empty string, so a report row can say that there is no value at all.
std::optional<QString> optionalText(const RowMap& row, const char* column) {
    const SqlValue v = row.value(QString::fromUtf8(column));
    return v.isNull() ? std::nullopt : std::optional<QString>(v.toText());
}
// Both the sale and the line must be undeleted, and the query must name them s and si. Callers
// pass where() and values() of the same object, so that the text and its bound values stay
// matched.
SqlConditions liveSaleLines(const QString& startDate, const QString& endDate) {
    SqlConditions c;
    return c.add(QStringLiteral("s.deleted_at IS NULL"))
        .add(QStringLiteral("si.deleted_at IS NULL"))
        .period(QStringLiteral("s.sale_date"), startDate, endDate);
}
// The period is that of the return, not of the original sale: a sale in March returned in April
// lowers April's figures. The query must use the aliases sr and sri.
SqlConditions liveReturnLines(const QString& startDate, const QString& endDate) {
    SqlConditions c;
    return c.add(QStringLiteral("sr.deleted_at IS NULL"))
        .add(QStringLiteral("sri.deleted_at IS NULL"))
        .period(QStringLiteral("sr.return_date"), startDate, endDate);
}
// The sums carry the same column names as those over sale lines, so readLineSums reads either
// query.
const QString kReturnLineSums =
    QStringLiteral("SUM(sri.taxable_value) AS total_taxable, SUM(sri.cgst_amount) AS total_cgst, "
                   "SUM(sri.sgst_amount) AS total_sgst, SUM(sri.igst_amount) AS total_igst, "
                   "SUM(sri.cess_amount) AS total_cess, SUM(sri.total_amount) AS total_value");
const QString kLineSums =
    QStringLiteral("SUM(si.taxable_value) AS total_taxable, SUM(si.cgst_amount) AS total_cgst, "
                   "SUM(si.sgst_amount) AS total_sgst, SUM(si.igst_amount) AS total_igst, "
                   "SUM(si.cess_amount) AS total_cess, SUM(si.total_amount) AS total_value");
// Fits any row type that has these six fields. The B2B and credit-note rows name or lack some of
// them, so those reports read their columns themselves.
template <typename Row> void readLineSums(const RowMap& row, Row& r) {
    r.taxableValue = rounded(row, "total_taxable");
    r.cgstAmount = rounded(row, "total_cgst");
    r.sgstAmount = rounded(row, "total_sgst");
    r.igstAmount = rounded(row, "total_igst");
    r.cessAmount = rounded(row, "total_cess");
    r.totalValue = rounded(row, "total_value");
}
// The amounts are passed on unrounded, and a document without a supply type counts as intra-state.
GstOutputDocument outputDocument(const RowMap& row) {
    return {.interState =
                GstLiabilityTotals::isInterState(text(row, "supply_type", QStringLiteral("INTRA_STATE"))),
            .tax = real(row, "tax_amount"),
            .cgst = real(row, "cgst_amount"),
            .sgst = real(row, "sgst_amount"),
            .igst = real(row, "igst_amount"),
            .cess = real(row, "cess_amount")};
}
// A line's kind of supply, spelled out here on its own: zero-rated 1, nil-rated 2 (a taxable line at
// 0 % too), exempt 3, non-GST 4, taxable at a rate above 0 the rest (0).
QString kindOf(const QString& line) {
    // The order of the cases matters: an exempt line at 0 % matches EXEMPT first and stays 3,
    // while an uncategorised line at 0 % falls through to 2 and one at 18 % to 0. taxLiability
    // casts these numbers to GstSupplyKind, so they must stay in step with that enum.
    return QStringLiteral("(CASE WHEN UPPER(TRIM(%1.tax_category)) = 'ZERO_RATED' THEN 1 "
                          "WHEN UPPER(TRIM(%1.tax_category)) = 'EXEMPT' THEN 3 "
                          "WHEN UPPER(TRIM(%1.tax_category)) = 'NON_GST' THEN 4 "
                          "WHEN UPPER(TRIM(%1.tax_category)) = 'NIL_RATED' OR %1.gst_rate <= 0 "
                          "OR %1.gst_rate IS NULL THEN 2 ELSE 0 END)")
        .arg(line);
}
QString taxableLine(const QString& line) {
    return kindOf(line) + QStringLiteral(" = 0");
}
// A large inter-state invoice to an unregistered buyer: above ₹1,00,000, or ₹2,50,000 before August 2024.
QString largeB2cSale(const QString& sale) {
    // The limit itself is not large: an invoice of 100000 on 2024-08-01 stays out and one of
    // 100001 is in, while on 2024-07-31 the same 100001 stays out. Dates are compared as text,
    // which works because year, month and day come in that order. The outer parentheses let
    // callers put NOT in front.
    return QStringLiteral("(COALESCE(TRIM(%1.customer_gstin), '') = '' AND UPPER(%1.supply_type) = "
                          "'INTER_STATE' AND %1.total_amount > (CASE WHEN %1.sale_date >= '2024-08-01' "
                          "THEN 100000 ELSE 250000 END))")
        .arg(sale);
}
// A credit note listed in the credit-note table: to a registered buyer, or on a large invoice.
const QString kListedNote =
    QStringLiteral(
        "(COALESCE(NULLIF(TRIM(sr.customer_gstin), ''), NULLIF(TRIM(s.customer_gstin), '')) IS NOT NULL OR "
        "COALESCE(%1, 0))")
        .arg(largeB2cSale(QStringLiteral("s")));
// Needs both columns that kUqcColumns selects: the product's unit name and that unit's
// abbreviation.
QString uqcOf(const RowMap& row) {
    return UnitQuantityCode::of(text(row, "uqc"), text(row, "uqc_short"));
}
// Looks for the abbreviation of a live unit with the product's unit name first and falls back on
// the one deleted last, so products keep a code after their unit is removed. It needs products
// under the alias p, and ends in a comma because the sums follow it.
const QString kUqcColumns = QStringLiteral(
    "p.unit AS uqc, COALESCE((SELECT u.abbreviation FROM units u WHERE u.name = p.unit AND u.deleted_at "
    "IS NULL LIMIT 1), (SELECT u.abbreviation FROM units u WHERE u.name = p.unit ORDER BY u.deleted_at "
    "DESC LIMIT 1)) AS uqc_short, ");
} // namespace

// Gives one row per invoice and rate: an invoice with lines at 5 % and 18 % fills two rows. Each
// of them repeats the whole invoice's value, so invoiceValue must not be added up across rows,
// while the taxable and tax amounts may be.
QList<B2bSalesReportRow> GstReportReference::b2b(SqlConnection& db, const QString& startDate,
                                                 const QString& endDate) {
    SqlConditions c = liveSaleLines(startDate, endDate);
    // A GSTIN of blanks counts as none, so such a sale is left to the B2C reports, whose filters
    // test for the same thing the other way round.
    c.add(QStringLiteral("s.customer_gstin IS NOT NULL"))
        .add(QStringLiteral("TRIM(s.customer_gstin) != ''"))
        .add(taxableLine(QStringLiteral("si")));
    QList<B2bSalesReportRow> result;
    // The index hints fix SQLite's plan: sales are read without an index and their lines through
    // idx_sale_items_sale_id. The query fails if that index is dropped or renamed. The buyer's
    // name is the one stored with the invoice, and only when that is missing the customer's
    // present one; the left join keeps sales without a customer.
    for (const RowMap& row :
         db.query(QStringLiteral(
                      "SELECT s.invoice_number, s.sale_date, s.customer_gstin, "
                      "COALESCE(s.customer_name_snapshot, c.name, 'Registered Customer') AS customer_name, "
                      "s.place_of_supply_state_name, s.total_amount AS invoice_value, si.gst_rate, ") +
                      kLineSums +
                      QStringLiteral(" FROM sales s NOT INDEXED INNER JOIN sale_items si INDEXED BY "
                                     "idx_sale_items_sale_id ON si.sale_id = s.id "
                                     "LEFT JOIN customers c ON c.id = s.customer_id") +
                      c.where() +
                      QStringLiteral(" GROUP BY s.id, si.gst_rate ORDER BY s.sale_date DESC, "
                                     "s.invoice_number DESC, s.id DESC, si.gst_rate ASC"),
                  c.values())) {
        B2bSalesReportRow r;
        r.invoiceNumber = text(row, "invoice_number");
        r.saleDate = text(row, "sale_date");
        r.customerGstin = text(row, "customer_gstin");
        r.customerName = text(row, "customer_name");
        r.placeOfSupplyStateName = optionalText(row, "place_of_supply_state_name");
        r.invoiceValue = real(row, "invoice_value");
        r.gstRate = real(row, "gst_rate");
        r.taxableAmount = rounded(row, "total_taxable");
        r.cgstAmount = rounded(row, "total_cgst");
        r.sgstAmount = rounded(row, "total_sgst");
        r.igstAmount = rounded(row, "total_igst");
        r.cessAmount = rounded(row, "total_cess");
        result << r;
    }
    return result;
}

// Gives one row per credit note and rate, with amounts positive as they are stored; whoever
// combines this table with the sales tables has to subtract it.
QList<CreditNoteReportRow> GstReportReference::creditNotes(SqlConnection& db, const QString& startDate,
                                                           const QString& endDate) {
    SqlConditions c = liveReturnLines(startDate, endDate);
    // The listing condition is never NULL, as a return without a sale falls back to 0 in it. b2c
    // uses its exact opposite, so a taxable return line lands in one of the two reports and not in
    // both.
    c.add(taxableLine(QStringLiteral("sri"))).add(kListedNote);
    QList<CreditNoteReportRow> result;
    // Details are taken from the note first and from its original sale next. NULLIF turns a blank
    // GSTIN into NULL so that the sale's can step in. Ordering by "buyer_gstin IS NULL" puts
    // registered buyers first, since false sorts as 0.
    for (const RowMap& row : db.query(
             QStringLiteral(
                 "SELECT COALESCE(sr.credit_note_number, sr.return_number) AS note_number, sr.return_date, "
                 "COALESCE(sr.original_invoice_number, s.invoice_number, 'INV-N/A') AS invoice_number, "
                 "COALESCE(sr.original_invoice_date, s.sale_date) AS invoice_date, "
                 "COALESCE(NULLIF(TRIM(sr.customer_gstin), ''), NULLIF(TRIM(s.customer_gstin), '')) AS "
                 "buyer_gstin, "
                 "COALESCE(sr.customer_name_snapshot, s.customer_name_snapshot, c.name, 'Walk-in Customer') "
                 "AS customer_name, "
                 "COALESCE(sr.place_of_supply_state_name, s.place_of_supply_state_name) AS place, "
                 "sri.gst_rate, sr.total_amount, ") +
                 kReturnLineSums +
                 QStringLiteral(" FROM sales_return_items sri INNER JOIN sales_returns sr ON sr.id = "
                                "sri.sales_return_id LEFT JOIN sales s ON s.id = sr.sale_id "
                                "LEFT JOIN customers c ON c.id = s.customer_id") +
                 c.where() +
                 QStringLiteral(" GROUP BY sr.id, sri.gst_rate ORDER BY buyer_gstin IS NULL, "
                                "sr.return_date DESC, note_number DESC, sri.gst_rate ASC"),
             c.values())) {
        CreditNoteReportRow r;
        r.noteNumber = text(row, "note_number");
        r.noteDate = text(row, "return_date");
        r.originalInvoiceNumber = text(row, "invoice_number");
        r.originalInvoiceDate = optionalText(row, "invoice_date");
        r.customerGstin = optionalText(row, "buyer_gstin");
        r.customerName = text(row, "customer_name");
        r.placeOfSupplyStateName = optionalText(row, "place");
        r.gstRate = real(row, "gst_rate");
        r.taxableValue = rounded(row, "total_taxable");
        r.cgstAmount = rounded(row, "total_cgst");
        r.sgstAmount = rounded(row, "total_sgst");
        r.igstAmount = rounded(row, "total_igst");
        r.cessAmount = rounded(row, "total_cess");
        // The total of the whole note, repeated on each of its rate rows, so it is not to be added
        // up across them.
        r.noteValue = real(row, "total_amount");
        result << r;
    }
    return result;
}

// Takes a group's credit-note lines off its sale lines: each figure is the difference of the two
// rounded sums. A group with credit-note lines only is added as `fresh` makes it, and goes negative.
template <typename Row, typename Same, typename Fresh>
Row& lessCredited(QList<Row>& rows, const Row& credited, Same&& same, Fresh&& fresh) {
    // A linear search by the caller's own key test. Sales of 1000 with 250 credited become 750;
    // 250 credited with no sales in the group becomes -250.
    auto found = std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return same(r, credited); });
    if (found == rows.end()) {
        // fresh must copy the key fields and leave the amounts at zero. A full copy would be
        // subtracted from itself below and come out as 0 instead of negative. Appending may move
        // the list's storage, so the iterator is taken anew afterwards.
        rows << fresh(credited);
        found = rows.end() - 1;
    }
    // Rounding again after the subtraction clears binary residue: 0.3 - 0.1 is slightly less than
    // 0.2 as a double.
    const auto less = [](double& value, double minus) {
        value = GstCalculationService::round2(value - minus);
    };
    less(found->taxableValue, credited.taxableValue);
    less(found->cgstAmount, credited.cgstAmount);
    less(found->sgstAmount, credited.sgstAmount);
    less(found->igstAmount, credited.igstAmount);
    less(found->cessAmount, credited.cessAmount);
    less(found->totalValue, credited.totalValue);
    // The reference holds only until the list next grows. Callers use it straight away for the
    // figure of their own row type that is not among these six.
    return *found;
}

// Adds up the taxable lines of smaller sales to unregistered buyers by place, supply type and
// rate, then takes off the returns that creditNotes does not list. Large inter-state invoices are
// kept out because b2cLarge reports them.
QList<B2cSalesReportRow> GstReportReference::b2c(SqlConnection& db, const QString& startDate,
                                                 const QString& endDate) {
    SqlConditions c = liveSaleLines(startDate, endDate);
    c.add(QStringLiteral("(s.customer_gstin IS NULL OR TRIM(s.customer_gstin) = '')"))
        .add(taxableLine(QStringLiteral("si")))
        .add(QStringLiteral("NOT ") + largeB2cSale(QStringLiteral("s")));
    QList<B2cSalesReportRow> result;
    // The join yields one record per line, so the invoices are counted as distinct: three lines at
    // 18 % on one sale count once. A sale with lines at two rates is counted in both groups.
    for (const RowMap& row : db.query(
             QStringLiteral("SELECT s.place_of_supply_state_name, s.supply_type, si.gst_rate, "
                            "COUNT(DISTINCT s.id) AS invoice_count, "
                            "SUM(si.unit_price * si.quantity) AS gross_amount, ") +
                 kLineSums + QStringLiteral(" FROM sale_items si INNER JOIN sales s ON s.id = si.sale_id") +
                 c.where() +
                 QStringLiteral(" GROUP BY s.place_of_supply_state_name, s.supply_type, si.gst_rate "
                                "ORDER BY s.supply_type ASC, si.gst_rate ASC"),
             c.values())) {
        B2cSalesReportRow r;
        r.placeOfSupplyStateName = optionalText(row, "place_of_supply_state_name");
        // The same default as in the return query below, so that sales and returns without a
        // supply type meet in one group.
        r.supplyType = text(row, "supply_type", QStringLiteral("INTRA_STATE"));
        r.gstRate = real(row, "gst_rate");
        r.grossAmount = rounded(row, "gross_amount");
        readLineSums(row, r);
        r.invoiceCount = row.value(QStringLiteral("invoice_count")).toInteger();
        result << r;
    }
    // Less the notes to unregistered buyers on those invoices.
    SqlConditions credited = liveReturnLines(startDate, endDate);
    // The complement of the filter in creditNotes. The left join in the query keeps a return whose
    // sale is not found, and its own place and supply type come before the sale's.
    credited.add(taxableLine(QStringLiteral("sri"))).add(QStringLiteral("NOT ") + kListedNote);
    for (const RowMap& row : db.query(
             QStringLiteral("SELECT COALESCE(sr.place_of_supply_state_name, s.place_of_supply_state_name) AS "
                            "place, COALESCE(sr.supply_type, s.supply_type, 'INTRA_STATE') AS note_supply, "
                            "sri.gst_rate, SUM(sri.unit_price * sri.quantity) AS gross_amount, ") +
                 kReturnLineSums +
                 QStringLiteral(" FROM sales_return_items sri INNER JOIN sales_returns sr ON sr.id = "
                                "sri.sales_return_id LEFT JOIN sales s ON s.id = sr.sale_id") +
                 credited.where() + QStringLiteral(" GROUP BY place, note_supply, sri.gst_rate"),
             credited.values())) {
        B2cSalesReportRow lines;
        lines.placeOfSupplyStateName = optionalText(row, "place");
        lines.supplyType = text(row, "note_supply");
        lines.gstRate = real(row, "gst_rate");
        lines.grossAmount = rounded(row, "gross_amount");
        readLineSums(row, lines);
        // Each returned group is matched to its sales group by the same three fields the queries
        // group by.
        B2cSalesReportRow& group = lessCredited(
            result, lines,
            [](const auto& a, const auto& b) {
                // Two absent places are equal as empty optionals, so lines without a place still
                // find their group. Rates are compared exactly, as both sides are read from the
                // stored rate without arithmetic.
                return a.placeOfSupplyStateName == b.placeOfSupplyStateName && a.supplyType == b.supplyType &&
                       a.gstRate == b.gstRate;
            },
            [](const B2cSalesReportRow& c) {
                // Only the three key fields are carried over; the invoice count keeps its default,
                // since a group made of returns alone has no sale to count.
                B2cSalesReportRow r;
                r.placeOfSupplyStateName = c.placeOfSupplyStateName;
                r.supplyType = c.supplyType;
                r.gstRate = c.gstRate;
                return r;
            });
        // The gross amount is this row type's own figure, so lessCredited leaves it alone. The
        // invoice count is not lowered: a returned sale was still invoiced.
        group.grossAmount = GstCalculationService::round2(group.grossAmount - lines.grossAmount);
    }
    // Groups that only returns brought in were appended at the end, so the order of the query has
    // to be restored. The stable sort leaves places with the same supply type and rate in the
    // order they had.
    std::stable_sort(result.begin(), result.end(),
                     [](const B2cSalesReportRow& a, const B2cSalesReportRow& b) {
                         return std::pair(a.supplyType, a.gstRate) < std::pair(b.supplyType, b.gstRate);
                     });
    return result;
}

// Gives one row per large invoice and rate. The condition admits inter-state sales only, so just
// IGST and cess are read. Returns are not taken off here, because notes on large invoices are
// listed by creditNotes.
QList<B2cLargeReportRow> GstReportReference::b2cLarge(SqlConnection& db, const QString& startDate,
                                                      const QString& endDate) {
    SqlConditions c = liveSaleLines(startDate, endDate);
    c.add(largeB2cSale(QStringLiteral("s"))).add(taxableLine(QStringLiteral("si")));
    QList<B2cLargeReportRow> result;
    for (const RowMap& row : db.query(
             QStringLiteral("SELECT s.invoice_number, s.sale_date, s.total_amount, "
                            "s.place_of_supply_state_name, si.gst_rate, ") +
                 kLineSums + QStringLiteral(" FROM sales s INNER JOIN sale_items si ON si.sale_id = s.id") +
                 c.where() +
                 QStringLiteral(" GROUP BY s.id, si.gst_rate ORDER BY s.sale_date DESC, "
                                "s.invoice_number DESC, s.id DESC, si.gst_rate ASC"),
             c.values()))
        result.append({.invoiceNumber = text(row, "invoice_number"),
                       .saleDate = text(row, "sale_date"),
                       .invoiceValue = real(row, "total_amount"),
                       .placeOfSupplyStateName = optionalText(row, "place_of_supply_state_name"),
                       .gstRate = real(row, "gst_rate"),
                       .taxableValue = rounded(row, "total_taxable"),
                       .igstAmount = rounded(row, "total_igst"),
                       .cessAmount = rounded(row, "total_cess")});
    return result;
}

// Covers every kind of supply and every buyer, as no condition beyond live lines and the period is
// added. Sales are grouped by HSN code and rate first, and returns with the same code and rate are
// then taken off.
QList<HsnSummaryReportRow> GstReportReference::hsn(SqlConnection& db, const QString& startDate,
                                                   const QString& endDate) {
    QList<HsnSummaryReportRow> result;
    // Serves both queries below, which therefore have to select the same column names.
    const auto read = [](const RowMap& row) {
        HsnSummaryReportRow r;
        r.hsnCode = text(row, "hsn_code", QStringLiteral("N/A"));
        r.description = text(row, "product_name", QStringLiteral("HSN Group"));
        r.uqc = uqcOf(row);
        r.totalQuantity = real(row, "total_qty");
        r.gstRate = real(row, "gst_rate");
        readLineSums(row, r);
        return r;
    };
    const SqlConditions c = liveSaleLines(startDate, endDate);
    // The code stored on the line comes before the product's present one. Product name and unit
    // are not part of the grouping, so SQLite takes them from one row of the group: with several
    // products under one code, the description names just one of them. GROUP BY spells the
    // expression out because both joined tables have an hsn_code column of their own.
    for (const RowMap& row :
         db.query(QStringLiteral(
                      "SELECT COALESCE(si.hsn_code, p.hsn_code, 'N/A') AS hsn_code, p.name AS product_name, "
                      "si.gst_rate, SUM(si.quantity) AS total_qty, ") +
                      kUqcColumns + kLineSums +
                      QStringLiteral(" FROM sale_items si INNER JOIN sales s ON s.id = si.sale_id "
                                     "INNER JOIN products p ON p.id = si.product_id") +
                      c.where() +
                      QStringLiteral(" GROUP BY COALESCE(si.hsn_code, p.hsn_code, 'N/A'), si.gst_rate "
                                     "ORDER BY hsn_code ASC"),
                  c.values()))
        result << read(row);
    const SqlConditions credited = liveReturnLines(startDate, endDate);
    for (const RowMap& row :
         db.query(QStringLiteral("SELECT COALESCE(sri.hsn_code, p.hsn_code, 'N/A') AS hsn_code, p.name AS "
                                 "product_name, sri.gst_rate, SUM(sri.quantity) AS total_qty, ") +
                      kUqcColumns + kReturnLineSums +
                      QStringLiteral(" FROM sales_return_items sri INNER JOIN sales_returns sr ON sr.id = "
                                     "sri.sales_return_id INNER JOIN products p ON p.id = sri.product_id") +
                      credited.where() +
                      QStringLiteral(" GROUP BY COALESCE(sri.hsn_code, p.hsn_code, 'N/A'), sri.gst_rate"),
                  credited.values())) {
        const HsnSummaryReportRow lines = read(row);
        // Description and unit are left out of the match, since they may come from another product
        // of the same group.
        HsnSummaryReportRow& group = lessCredited(
            result, lines,
            [](const auto& a, const auto& b) { return a.hsnCode == b.hsnCode && a.gstRate == b.gstRate; },
            [](const HsnSummaryReportRow& c) {
                // A code that was only returned in this period still needs its description and
                // unit, so they are copied along with the key.
                HsnSummaryReportRow r;
                r.hsnCode = c.hsnCode;
                r.description = c.description;
                r.uqc = c.uqc;
                r.gstRate = c.gstRate;
                return r;
            });
        // Quantity is outside the figures lessCredited handles: 10 sold and 3 returned leave 7.
        group.totalQuantity -= lines.totalQuantity;
    }
    // Puts codes that came from returns alone in their place. Only the code is compared, so rates
    // within a code keep the order they were added in.
    std::stable_sort(
        result.begin(), result.end(),
        [](const HsnSummaryReportRow& a, const HsnSummaryReportRow& b) { return a.hsnCode < b.hsnCode; });
    return result;
}

// Totals all live lines by rate alone, whatever their kind of supply or buyer, and takes the
// returns of the period off at the same rate.
QList<GstRateWiseSummaryRow> GstReportReference::rateWise(SqlConnection& db, const QString& startDate,
                                                          const QString& endDate) {
    const auto read = [](const RowMap& row) {
        GstRateWiseSummaryRow r;
        r.gstRate = real(row, "gst_rate");
        readLineSums(row, r);
        // SUM gives NULL only when no line of the group has a value. The tax is then put together
        // from its heads, and the total from taxable value plus tax: 100 with CGST 9 and SGST 9
        // gives 18 and 118. The tax must be set first, as the total may build on it.
        r.totalTax =
            row.value(QStringLiteral("total_tax")).isNull()
                ? GstCalculationService::round2(r.cgstAmount + r.sgstAmount + r.igstAmount + r.cessAmount)
                : rounded(row, "total_tax");
        r.totalValue = row.value(QStringLiteral("total_value")).isNull()
                           ? GstCalculationService::round2(r.taxableValue + r.totalTax)
                           : rounded(row, "total_value");
        return r;
    };
    const SqlConditions c = liveSaleLines(startDate, endDate);
    QList<GstRateWiseSummaryRow> result;
    for (const RowMap& row :
         db.query(QStringLiteral("SELECT si.gst_rate, SUM(si.tax_amount) AS total_tax, ") + kLineSums +
                      QStringLiteral(" FROM sale_items si INNER JOIN sales s ON s.id = si.sale_id") +
                      c.where() + QStringLiteral(" GROUP BY si.gst_rate ORDER BY si.gst_rate ASC"),
                  c.values()))
        result << read(row);
    const SqlConditions credited = liveReturnLines(startDate, endDate);
    for (const RowMap& row : db.query(
             QStringLiteral("SELECT sri.gst_rate, SUM(sri.tax_amount) AS total_tax, ") + kReturnLineSums +
                 QStringLiteral(" FROM sales_return_items sri INNER JOIN sales_returns sr ON sr.id = "
                                "sri.sales_return_id") +
                 credited.where() + QStringLiteral(" GROUP BY sri.gst_rate"),
             credited.values())) {
        const GstRateWiseSummaryRow lines = read(row);
        // The rate is the whole key here, so a rate found only among the returns gets a new row
        // with negative amounts.
        GstRateWiseSummaryRow& rate = lessCredited(
            result, lines, [](const auto& a, const auto& b) { return a.gstRate == b.gstRate; },
            [](const GstRateWiseSummaryRow& c) {
                GstRateWiseSummaryRow r;
                r.gstRate = c.gstRate;
                return r;
            });
        // The total tax is a field of this row type alone, so it is taken off here and not in
        // lessCredited.
        rate.totalTax = GstCalculationService::round2(rate.totalTax - lines.totalTax);
    }
    // Rates that only returns brought in stand at the end until this sort.
    std::stable_sort(
        result.begin(), result.end(),
        [](const GstRateWiseSummaryRow& a, const GstRateWiseSummaryRow& b) { return a.gstRate < b.gstRate; });
    return result;
}

// Feeds one GstLiabilityTotals in turn with the tax of each sale and return, the supply values by
// kind, and the purchase lines; the summary is taken once all of them are in.
GstTaxLiabilitySummary GstReportReference::taxLiability(SqlConnection& db, const QString& startDate,
                                                        const QString& endDate) {
    // Each document's output amounts are the sums of its live lines.
    GstLiabilityTotals totals;
    const SqlConditions soldLines = liveSaleLines(startDate, endDate);
    // Grouping by sale gives one record per invoice, since the supply type handed over with the
    // tax belongs to the invoice and not to the line. The amounts come from the lines, so a
    // deleted line does not count.
    for (const RowMap& row :
         db.query(QStringLiteral(
                      "SELECT s.supply_type, SUM(si.tax_amount) AS tax_amount, SUM(si.cgst_amount) AS "
                      "cgst_amount, SUM(si.sgst_amount) AS sgst_amount, SUM(si.igst_amount) AS "
                      "igst_amount, SUM(si.cess_amount) AS cess_amount FROM sales s INNER JOIN sale_items "
                      "si ON si.sale_id = s.id") +
                      soldLines.where() + QStringLiteral(" GROUP BY s.id"),
                  soldLines.values()))
        totals.addSale(outputDocument(row));
    const SqlConditions creditedLines = liveReturnLines(startDate, endDate);
    // The amounts go in as positive figures; it is the call to addReturn that tells them from
    // sales.
    for (const RowMap& row :
         db.query(QStringLiteral(
                      "SELECT sr.supply_type, SUM(sri.tax_amount) AS tax_amount, SUM(sri.cgst_amount) AS "
                      "cgst_amount, SUM(sri.sgst_amount) AS sgst_amount, SUM(sri.igst_amount) AS "
                      "igst_amount, SUM(sri.cess_amount) AS cess_amount FROM sales_returns sr INNER JOIN "
                      "sales_return_items sri ON sri.sales_return_id = sr.id") +
                      creditedLines.where() + QStringLiteral(" GROUP BY sr.id"),
                  creditedLines.values()))
        totals.addReturn(outputDocument(row));
    const SqlConditions saleLines = liveSaleLines(startDate, endDate);
    // Supply values need no document, so they are added up by kind over the whole period, and the
    // number from kindOf becomes the GstSupplyKind.
    for (const RowMap& row :
         db.query(QStringLiteral("SELECT ") + kindOf(QStringLiteral("si")) +
                      QStringLiteral(" AS kind, SUM(si.taxable_value) AS value FROM sale_items si INNER JOIN "
                                     "sales s ON s.id = si.sale_id") +
                      saleLines.where() + QStringLiteral(" GROUP BY kind"),
                  saleLines.values()))
        totals.addSupplyValue(GstSupplyKind(row.value("kind").toInteger()), real(row, "value"));
    const SqlConditions returnLines = liveReturnLines(startDate, endDate);
    // Sales and returns share addSupplyValue, so the value of returns is negated here: 1000 sold
    // and 200 returned at a taxable rate go in as 1000 and -200.
    for (const RowMap& row :
         db.query(QStringLiteral("SELECT ") + kindOf(QStringLiteral("sri")) +
                      QStringLiteral(" AS kind, SUM(sri.taxable_value) AS value FROM sales_return_items sri "
                                     "INNER JOIN sales_returns sr ON sr.id = sri.sales_return_id") +
                      returnLines.where() + QStringLiteral(" GROUP BY kind"),
                  returnLines.values()))
        totals.addSupplyValue(GstSupplyKind(row.value("kind").toInteger()), -real(row, "value"));
    // In this query p stands for purchases, not for products as in the HSN queries, so the SQL
    // pieces written for products do not fit into it.
    SqlConditions purchaseWhere;
    purchaseWhere.add(QStringLiteral("p.deleted_at IS NULL"))
        .add(QStringLiteral("pi.deleted_at IS NULL"))
        .period(QStringLiteral("p.purchase_date"), startDate, endDate);
    // Not grouped, because eligibility for input credit is set on each line and one purchase may
    // mix both sorts. A line without the setting counts as eligible, and a purchase without a
    // supply type as intra-state.
    for (const RowMap& row : db.query(
             QStringLiteral("SELECT p.supply_type, pi.itc_eligibility, pi.taxable_value, pi.tax_amount, "
                            "pi.cgst_amount, pi.sgst_amount, pi.igst_amount, pi.cess_amount, "
                            "pi.itc_cgst_amount, pi.itc_sgst_amount, pi.itc_igst_amount, pi.itc_cess_amount "
                            "FROM purchase_items pi INNER JOIN purchases p ON p.id = pi.purchase_id") +
                 purchaseWhere.where(),
             purchaseWhere.values()))
        totals.addPurchaseLine({.interState = GstLiabilityTotals::isInterState(
                                    text(row, "supply_type", QStringLiteral("INTRA_STATE"))),
                                .eligible = GstLiabilityTotals::isEligible(
                                    text(row, "itc_eligibility", QStringLiteral("ELIGIBLE"))),
                                .taxable = real(row, "taxable_value"),
                                .tax = real(row, "tax_amount"),
                                .cgst = real(row, "cgst_amount"),
                                .sgst = real(row, "sgst_amount"),
                                .igst = real(row, "igst_amount"),
                                .cess = real(row, "cess_amount"),
                                .itcCgst = real(row, "itc_cgst_amount"),
                                .itcSgst = real(row, "itc_sgst_amount"),
                                .itcIgst = real(row, "itc_igst_amount"),
                                .itcCess = real(row, "itc_cess_amount")});
    return totals.summary();
}

// Spreads nil-rated, exempt and non-GST values over four rows, by supply type and by whether the
// buyer is registered. All four rows are returned even when the period has nothing for them.
QList<NilRatedSupplyRow> GstReportReference::nilRated(SqlConnection& db, const QString& startDate,
                                                      const QString& endDate) {
    // The order is tied to the index worked out in add below; moving a row here would send amounts
    // to the wrong one.
    QList<NilRatedSupplyRow> result{{.interState = true, .registered = true},
                                    {.interState = false, .registered = true},
                                    {.interState = true, .registered = false},
                                    {.interState = false, .registered = false}};
    const auto add = [&](const RowMap& row, double sign) {
        const bool interState = GstLiabilityTotals::isInterState(text(row, "supply_type", "INTRA_STATE"));
        // A missing GSTIN reads as empty text and a blank one was trimmed by the query, so both
        // count as unregistered.
        const bool registered = !text(row, "gstin").isEmpty();
        // An intra-state sale to an unregistered buyer gives 2 + 1 = 3, the last row; an
        // inter-state one to a registered buyer gives 0, the first.
        NilRatedSupplyRow& r = result[(registered ? 0 : 2) + (interState ? 0 : 1)];
        // Anything but 2 or 3 is added to the non-GST column, so the queries must let only kinds
        // 2, 3 and 4 through; without that condition taxed and zero-rated lines would end up
        // there.
        const qint64 kind = row.value("kind").toInteger();
        (kind == 2 ? r.nilRated : kind == 3 ? r.exempted : r.nonGst) += sign * real(row, "value");
    };
    SqlConditions sold = liveSaleLines(startDate, endDate);
    sold.add(kindOf(QStringLiteral("si")) + QStringLiteral(" IN (2, 3, 4)"));
    // Lines come one by one and are added up in the rows above, so no grouping is needed in SQL.
    for (const RowMap& row : db.query(
             QStringLiteral("SELECT s.supply_type, TRIM(s.customer_gstin) AS gstin, ") +
                 kindOf(QStringLiteral("si")) +
                 QStringLiteral(" AS kind, si.taxable_value AS value FROM sale_items si INNER JOIN sales s "
                                "ON s.id = si.sale_id") +
                 sold.where(),
             sold.values()))
        add(row, 1);
    SqlConditions credited = liveReturnLines(startDate, endDate);
    credited.add(kindOf(QStringLiteral("sri")) + QStringLiteral(" IN (2, 3, 4)"));
    // A return without a supply type or GSTIN of its own takes the sale's, so that it lowers the
    // same row the sale went into.
    for (const RowMap& row : db.query(
             QStringLiteral(
                 "SELECT COALESCE(sr.supply_type, s.supply_type) AS supply_type, "
                 "COALESCE(NULLIF(TRIM(sr.customer_gstin), ''), TRIM(s.customer_gstin)) AS gstin, ") +
                 kindOf(QStringLiteral("sri")) +
                 QStringLiteral(" AS kind, sri.taxable_value AS value FROM sales_return_items sri INNER JOIN "
                                "sales_returns sr ON sr.id = sri.sales_return_id LEFT JOIN sales s ON s.id = "
                                "sr.sale_id") +
                 credited.where(),
             credited.values()))
        add(row, -1);
    // Done after both passes, so each cell is rounded once on its net amount.
    for (NilRatedSupplyRow& r : result)
        for (double* value : {&r.nilRated, &r.exempted, &r.nonGst})
            *value = GstCalculationService::round2(*value);
    return result;
}
