/*
 * Reads sales and credit notes for the history screens and writes new credit notes. The list reads
 * stream their rows, and forEachLineOf attaches lines to their parents by position instead of
 * querying once per parent. processSalesReturn does the writing: inside one transaction it checks
 * the request against the stored sale, works out the credit, then inserts the note and its lines,
 * adjusts stock and posts the stock, GST and ledger entries. The order matters there, because
 * quantities and credits already given are read from the same tables the new note goes into.
 */
#include "features/sales/data/sales_repository.h"

#include "features/inventory/data/stock_movement_posting.h"

#include "core/database/app_database.h"
#include "core/database/document_line_order.h"
#include "core/database/field_check.h"
#include "core/database/sql_conditions.h"
#include "core/database/sql_connection.h"
#include "core/database/sql_transaction.h"
#include "core/database/text_pool.h"
#include "core/platform/clock.h"
#include "core/platform/platform.h"
#include "core/providers/settings_provider.h"
#include "core/services/gst_calculation_service.h"
#include "core/utils/financial_year_util.h"
#include "core/utils/id_generator.h"
#include "core/utils/number_format.h"
#include "features/gst/data/document_series.h"
#include "features/gst/data/gst_document_posting.h"
#include "features/ledger/data/ledger_posting.h"
#include "features/sales/data/sales_return_error.h"
#include "features/sync/data/sync_outbox_repository.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <functional>

namespace {
// These stand in when a query gives NULL. The customer and invoice texts are also spelled out
// inside the SQL below, so a change here has to be made there too.
const QString kWalkIn = QStringLiteral("Walk-in Customer");
const QString kUnknownProduct = QStringLiteral("Unknown Product");
const QString kPrimaryBatch = QStringLiteral("Primary");
const QString kNoInvoice = QStringLiteral("INV-N/A");
// The names a listed or opened sale shows for its customer, over `kFromSales`.
const QString kCustomerNames =
    QStringLiteral("COALESCE(s.customer_name_snapshot, c.name, 'Walk-in Customer') AS customer_name, "
                   "c.name AS current_customer_name");
// The left join keeps sales that have no customer. The aliases s and c are relied on by the select
// lists and search conditions built around this text.
const QString kFromSales = QStringLiteral(" FROM sales s LEFT JOIN customers c ON c.id = s.customer_id");

double round2(double x) {
    return GstCalculationService::round2(x);
}

QString textOr(const SqlValue& value, const QString& fallback) {
    // Only NULL brings in the fallback; an empty text is returned as it is.
    return value.isNull() ? fallback : value.toText();
}

bool usableBatchId(const QString& id) {
    // Both an empty id and the text "0" count as no batch.
    return !id.isEmpty() && id != QStringLiteral("0");
}

// Decides whether returned units go back into stock. Case and surrounding spaces are ignored, so "
// Damaged " is scrapped, while any other text, an empty one included, restocks.
bool restocks(const QString& condition) {
    const QString state = condition.trimmed().toLower();
    return state != QStringLiteral("damaged") && state != QStringLiteral("defective");
}

// Only a live batch of the product can take back a line sold without one: the primary one first,
// the smallest id among equals.
QString fallbackBatchId(SqlConnection& tx, const QString& productId) {
    const SqlValue id =
        tx.queryValue(QStringLiteral("SELECT id FROM product_batches WHERE product_id = ? AND "
                                     "deleted_at IS NULL ORDER BY is_primary DESC, id ASC "
                                     "LIMIT 1"),
                      {productId});
    // An empty result means the product has no live batch; the caller then keeps the batch id it
    // had.
    return id.isNull() ? QString() : id.toText();
}

// A credit note is worth its taxable value and tax: its lines are the sold lines' pro-rata share,
// and the invoice discount is already in the sold lines' taxable values. The round-off, a cash
// rounding of the invoice's payable total, is not credited. A sale written when the discount came
// off its payable total only still has that discount outside its lines: each credit note takes the
// share of it its lines are of the sale, counted over all the sale's notes so far so the parts add
// up to the whole. No note takes the sale's notes beyond the sale's value.
double creditedTotal(SqlConnection& tx, const Sale& sale, const QString& saleId, double taxable, double tax) {
    // Example: lines worth 1000 plus 180 tax and a payable total of 1080 without round-off give
    // offLines = -100. A first note of 590 takes -50 and credits 540. For a second 590 the share
    // goes from 0.5 to 1, again -50, and the 540 it credits is exactly what is left.
    const double gross = round2(taxable + tax);
    const double saleGross = round2(sale.taxableAmount + sale.taxAmount);
    const double saleValue = round2(sale.totalAmount - sale.roundOff);
    const double offLines = round2(saleValue - saleGross);
    // Counts the notes already stored for this sale, so it must run before the new note's header
    // is inserted. COALESCE turns the sums into 0 for a first return.
    const RowMap before =
        tx.query(QStringLiteral("SELECT COALESCE(SUM(taxable_amount + tax_amount), 0) AS gross, "
                                "COALESCE(SUM(total_amount), 0) AS credited FROM sales_returns "
                                "WHERE sale_id = ? AND deleted_at IS NULL"),
                 {saleId})
            .value(0);
    const double grossBefore = before.value(QStringLiteral("gross")).toDouble();
    const double creditedBefore = before.value(QStringLiteral("credited")).toDouble();
    // A sale whose lines are worth nothing has no share to give, which also avoids dividing by
    // zero. The cap at 1 stops the notes from taking more than the whole of offLines.
    const auto shareOf = [&](double part) { return saleGross > 0 ? std::min(part / saleGross, 1.0) : 0.0; };
    // Rounding the running share before and after, then subtracting, lets the parts add up. An
    // offLines of -10 over three equal notes gives -3.33, -3.34 and -3.33, where rounding each
    // third alone would come to -9.99.
    const double offLinesShare =
        round2(offLines * shareOf(grossBefore + gross)) - round2(offLines * shareOf(grossBefore));
    const double total = round2(gross + offLinesShare);
    // Never below 0, so a sale already credited in full yields a note worth 0 rather than a
    // negative one.
    const double left = std::max(0.0, round2(saleValue - creditedBefore));
    return std::min(total, left);
}

// The live lines of a listed set of parents (sales or credit notes) in one query rather than one per
// parent, handed over with the position of their parent in `parentIds`, each parent's lines in the
// order they were billed. `sql` selects the lines with " WHERE <alias>.deleted_at IS NULL"
// last; a narrowed list passes its ids as one JSON array.
void forEachLineOf(SqlConnection& db, QString sql, const QString& alias, const QString& parentColumn,
                   const QStringList& parentIds, bool narrowed,
                   const std::function<void(qsizetype, const RowMap&)>& onLine) {
    // Without parents there is nothing to hand over, and a read that is not narrowed would go
    // through the whole line table for no result.
    if (parentIds.isEmpty())
        return;
    QHash<QString, qsizetype> indexById;
    indexById.reserve(parentIds.size());
    // Maps each parent's id to its place in the caller's list, which is what onLine receives.
    // Should an id occur twice, the later position wins.
    for (qsizetype i = 0; i < parentIds.size(); ++i)
        indexById.insert(parentIds.at(i), i);
    QList<SqlValue> values;
    if (narrowed) {
        // The text is appended as a further AND, which is why the caller's SQL has to end in its
        // WHERE clause. All ids travel in one bound value, so their number does not run into
        // SQLite's limit on parameters.
        sql += QStringLiteral(" AND %1.%2 IN (SELECT value FROM json_each(?))").arg(alias, parentColumn);
        values.append(QString::fromUtf8(
            QJsonDocument(QJsonArray::fromStringList(parentIds)).toJson(QJsonDocument::Compact)));
    }
    // A narrowed read goes through the parent index; a whole-table one needs no parent order, as
    // each line is handed over with its parent's position.
    sql += narrowed
               ? QStringLiteral(" ORDER BY %1.%2, ").arg(alias, parentColumn) + DocumentLineOrder::of(alias)
               : QStringLiteral(" ORDER BY ") + DocumentLineOrder::of(alias);
    db.forEachRow(sql, values, [&](const RowMap& line) {
        // The parent's id is looked up under its bare column name, so the select list must include
        // that column. A whole-table read also meets lines whose parent is not in the list, such
        // as those of a deleted note; they are skipped.
        const auto found = indexById.constFind(line.value(parentColumn).toText());
        if (found != indexById.constEnd())
            onLine(found.value(), line);
    });
}

// Builds the stored row of one returned line. Prices, rates and product details are copied from
// the sold line, while the amounts come from the draft line's own calculations. The sold line's
// batch id is kept as it was, even when the stock later goes to a fallback batch.
RowMap lineRow(const SalesReturnDraftItem& line, qsizetype index, const QString& itemId,
               const QString& returnId, qint64 now) {
    const SaleItem& sold = line.saleItem;
    const double taxable = line.taxableValue();
    const double tax = line.taxAmount();
    // At a ratio of 0.25 a line discount of 10.00 becomes 2.50. A fixed discount then stores 2.50
    // as its value as well, whereas a 10 percent discount keeps 10 as its value and 2.50 as its
    // amount.
    const double discount = round2(sold.discountAmount * line.ratio());
    RowMap row{
        {QStringLiteral("id"), itemId},
        {QStringLiteral("sales_return_id"), returnId},
        {QStringLiteral("sale_item_id"), sold.id.value_or(QString())},
        {QStringLiteral("product_id"), sold.productId},
        {QStringLiteral("batch_id"), sold.batchId},
        {QStringLiteral("quantity"), line.quantity},
        {QStringLiteral("unit_price"), sold.unitPrice},
        {QStringLiteral("cost_price"), SqlValue()},
        {QStringLiteral("subtotal"), round2(sold.unitPrice * line.quantity)},
        {QStringLiteral("hsn_code"), sold.hsnCode ? SqlValue(*sold.hsnCode) : SqlValue()},
        {QStringLiteral("tax_category"), sold.taxCategory.value()},
        {QStringLiteral("discount_type"), sold.discountType.value()},
        // The note carries its share of the sold line's discount: a fixed discount's value is that
        // share, as its amount is; a percentage stays the rate it was.
        {QStringLiteral("discount_value"),
         sold.discountType == DiscountType::fixedAmount ? discount : sold.discountValue},
        {QStringLiteral("discount_amount"), discount},
        {QStringLiteral("taxable_value"), taxable},
        {QStringLiteral("gst_rate"), sold.gstRate},
        {QStringLiteral("cgst_rate"), sold.cgstRate},
        {QStringLiteral("cgst_amount"), line.cgstAmount()},
        {QStringLiteral("sgst_rate"), sold.sgstRate},
        {QStringLiteral("sgst_amount"), line.sgstAmount()},
        {QStringLiteral("igst_rate"), sold.igstRate},
        {QStringLiteral("igst_amount"), line.igstAmount()},
        {QStringLiteral("cess_rate"), sold.cessRate},
        {QStringLiteral("cess_amount"), line.cessAmount()},
        {QStringLiteral("tax_amount"), tax},
        {QStringLiteral("total_amount"), round2(taxable + tax)},
        {QStringLiteral("condition"), line.condition},
        {QStringLiteral("created_at"), now},
        {QStringLiteral("updated_at"), now},
    };
    // Numbers the line by its place in the return, through the same helper whose order
    // forEachLineOf reads lines back in.
    DocumentLineOrder::number(row, index);
    return row;
}
} // namespace

// Lists the live sales, newest first by creation time. Each row is read as a full Sale, cut down
// to a ListedSale and then let go, so only the short form piles up in memory.
QList<ListedSale> SalesRepository::getSales(const QString& paymentMethod, const QString& search) const {
    auto db = AppDatabase::instance().database();
    SqlConditions conditions;
    conditions.add(QStringLiteral("s.deleted_at IS NULL"))
        .matching(QStringLiteral("s.payment_method"), paymentMethod)
        .containing({QStringLiteral("s.invoice_number"), QStringLiteral("c.name"),
                     QStringLiteral("s.customer_name_snapshot")},
                    search);
    // Streamed: a year's invoices as maps first would hold the whole result twice. The lines stay in
    // the file until an invoice is opened; the list only counts them.
    QList<ListedSale> sales;
    // Dates, payment methods, currency symbols and names recur from invoice to invoice, so one
    // pool serves the whole read. Ids and invoice numbers do not pass through it.
    TextPool pool;
    db->forEachRow(
        QStringLiteral("SELECT s.*, ") + kCustomerNames +
            QStringLiteral(", (SELECT COUNT(*) FROM sale_items si INNER JOIN products p ON "
                           "p.id = si.product_id WHERE si.sale_id = s.id AND si.deleted_at IS NULL) AS "
                           "item_count") +
            kFromSales + conditions.where() + QStringLiteral(" ORDER BY s.created_at DESC"),
        conditions.values(), [&](const RowMap& row) {
            // The whole record is read first, so a column of another storage class fails as it does
            // when the invoice is opened.
            Sale sale = Sale::fromMap(row);
            // The values are matched to ListedSale's fields by position alone. Reordering either
            // side could swap two neighbouring amounts without a compile error, as they are all
            // doubles. Several texts are moved out of the sale here, so it should not be read for
            // them afterwards.
            ListedSale listed{std::move(sale.id).value_or(QString()),
                              std::move(sale.invoiceNumber),
                              pool.shared(sale.saleDate),
                              pool.shared(sale.paymentMethod),
                              std::move(sale.currencySymbol),
                              std::move(sale.customerNameSnapshot),
                              textOr(row.value(QStringLiteral("customer_name")), kWalkIn),
                              textOr(row.value(QStringLiteral("current_customer_name")), QString()),
                              sale.taxableAmount,
                              sale.cgstAmount,
                              sale.sgstAmount,
                              sale.igstAmount,
                              sale.cessAmount,
                              sale.roundOff,
                              sale.totalAmount,
                              sale.taxAmount,
                              sale.dueAmount,
                              static_cast<int>(row.value(QStringLiteral("item_count")).toInteger())};
            pool.share(listed.currencySymbol, listed.customerNameSnapshot, listed.customerName,
                       listed.currentCustomerName);
            sales.append(std::move(listed));
        });
    return sales;
}

// Finds the sale by its id alone, whether or not it is marked deleted, and returns nullopt when
// there is no such row.
std::optional<SaleWithDetails> SalesRepository::getSale(const QString& saleId) const {
    auto db = AppDatabase::instance().database();
    const QList<RowMap> rows = db->query(QStringLiteral("SELECT s.*, ") + kCustomerNames + kFromSales +
                                             QStringLiteral(" WHERE s.id = ?"),
                                         {saleId});
    if (rows.isEmpty())
        return std::nullopt;
    SaleWithDetails details{Sale::fromMap(rows.first()),
                            textOr(rows.first().value(QStringLiteral("customer_name")), kWalkIn),
                            textOr(rows.first().value(QStringLiteral("current_customer_name")), QString()),
                            {}};
    // There is a single parent, so the position passed to the callback is ignored. The inner join
    // drops lines whose product row is gone; the left join keeps lines without a batch row, which
    // then show the primary batch name.
    forEachLineOf(
        *db,
        QStringLiteral("SELECT si.*, p.name AS product_name, b.batch_number AS batch_num "
                       "FROM sale_items si INNER JOIN products p ON p.id = si.product_id "
                       "LEFT JOIN product_batches b ON b.id = si.batch_id WHERE si.deleted_at IS NULL"),
        QStringLiteral("si"), QStringLiteral("sale_id"), {saleId}, true, [&](qsizetype, const RowMap& line) {
            details.items.append({SaleItem::fromMap(line),
                                  textOr(line.value(QStringLiteral("product_name")), kUnknownProduct),
                                  textOr(line.value(QStringLiteral("batch_num")), kPrimaryBatch)});
        });
    return details;
}

SaleBilling SalesRepository::billingOf(const Sale& sale) const {
    return SaleBilling::of(*AppDatabase::instance().database(), sale);
}

// Offers the same three texts that the SQL search of getSales looks into, so both ways of
// searching should be changed together. The views point into the sale's own strings and are valid
// only while it lives unchanged.
std::vector<QStringView> SalesRepository::searchTexts(const ListedSale& sale) {
    const std::optional<QString>& stored = sale.customerNameSnapshot;
    return {sale.invoiceNumber, sale.currentCustomerName, stored ? QStringView(*stored) : QStringView()};
}

// Returns views into the texts getSalesReturns gathered for the note, so the note must outlive
// them.
std::vector<QStringView> SalesRepository::searchTexts(const SalesReturnWithDetails& note) {
    return {note.searchTexts.cbegin(), note.searchTexts.cend()};
}

// Works in two passes: the first reads the notes and remembers their ids, the second reads their
// lines and appends each to its note. The first read leaves every items list empty, so a note
// without listed lines stays in the result.
QList<SalesReturnWithDetails> SalesRepository::getSalesReturns(const QString& search) const {
    auto db = AppDatabase::instance().database();
    SqlConditions conditions;
    conditions.add(QStringLiteral("sr.deleted_at IS NULL"))
        .containing({QStringLiteral("sr.return_number"), QStringLiteral("sr.credit_note_number"),
                     QStringLiteral("s.invoice_number"), QStringLiteral("sr.original_invoice_number"),
                     QStringLiteral("c.name"), QStringLiteral("sr.customer_name_snapshot")},
                    search);
    QList<SalesReturnWithDetails> returns;
    // Grows in step with returns, one entry per note, so a position in one list is the same note
    // in the other.
    QStringList ids;
    TextPool pool;
    db->forEachRow(
        QStringLiteral(
            "SELECT sr.*, COALESCE(sr.original_invoice_number, s.invoice_number, 'INV-N/A') AS "
            "resolved_original_invoice, COALESCE(sr.customer_name_snapshot, c.name, "
            "'Walk-in Customer') AS customer_name, s.invoice_number AS sale_invoice_number, "
            "c.name AS current_customer_name FROM sales_returns sr "
            "LEFT JOIN sales s ON s.id = sr.sale_id LEFT JOIN customers c ON c.id = s.customer_id") +
            conditions.where() + QStringLiteral(" ORDER BY sr.created_at DESC"),
        conditions.values(), [&](const RowMap& row) {
            SalesReturnWithDetails details;
            details.salesReturn = SalesReturn::fromMap(row);
            details.resolvedOriginalInvoice =
                textOr(row.value(QStringLiteral("resolved_original_invoice")), kNoInvoice);
            details.customerName = textOr(row.value(QStringLiteral("customer_name")), kWalkIn);
            // These are the result columns behind the six fields of the SQL search above, two of
            // them under their aliases. Empty and NULL texts are left out, so a note may carry
            // fewer than six.
            for (const char* column :
                 {"return_number", "credit_note_number", "sale_invoice_number", "original_invoice_number",
                  "current_customer_name", "customer_name_snapshot"})
                if (const QString text = textOr(row.value(QLatin1String(column)), QString()); !text.isEmpty())
                    details.searchTexts.append(pool.shared(text));
            SalesReturn& note = details.salesReturn;
            // Sharing and reading the id both go through a reference into details, so they have to
            // happen before details is moved into the list.
            pool.share(note.returnDate, note.condition, note.status, details.customerName);
            ids.append(note.id.value_or(QString()));
            returns.append(std::move(details));
        });
    // The deleted_at condition binds no value, so a bound value means a search narrowed the notes
    // and only their lines are fetched. Without one, the live lines are read in a single pass over
    // the table.
    forEachLineOf(
        *db,
        QStringLiteral("SELECT sri.*, p.name AS product_name, p.sku AS product_sku, "
                       "b.batch_number AS batch_num FROM sales_return_items sri "
                       "INNER JOIN products p ON p.id = sri.product_id "
                       "LEFT JOIN product_batches b ON b.id = sri.batch_id WHERE sri.deleted_at IS NULL"),
        QStringLiteral("sri"), QStringLiteral("sales_return_id"), ids, !conditions.values().isEmpty(),
        [&](qsizetype note, const RowMap& line) {
            SalesReturnItemWithProduct item{
                SalesReturnItem::fromMap(line),
                textOr(line.value(QStringLiteral("product_name")), kUnknownProduct),
                textOr(line.value(QStringLiteral("product_sku")), QString()),
                textOr(line.value(QStringLiteral("batch_num")), kPrimaryBatch)};
            pool.share(item.productName, item.productSku, item.batchNum, item.item.condition);
            // Relies on the note's position from the first pass, so returns must not be sorted or
            // trimmed before the lines are in.
            returns[note].items.append(std::move(item));
        });
    return returns;
}

// Sums what live credit notes have already taken back, keyed by the id of the sold line: notes of
// 2 and 1 units give 3. A line never returned has no entry, so callers must read a missing key as
// 0.
QMap<QString, double> SalesRepository::getReturnedQuantitiesForSale(const QString& saleId,
                                                                    SqlConnection* executor) const {
    // Keeps a connection opened here alive until the query is done. A caller inside a transaction
    // passes its own connection instead, so that the sums belong to that transaction.
    std::shared_ptr<SqlConnection> handle;
    if (!executor) {
        handle = AppDatabase::instance().database();
        executor = handle.get();
    }
    QMap<QString, double> returned;
    for (const RowMap& row : executor->query(
             QStringLiteral(
                 "SELECT sri.sale_item_id, SUM(sri.quantity) AS total_returned_qty "
                 "FROM sales_return_items sri INNER JOIN sales_returns sr ON sr.id = sri.sales_return_id "
                 "WHERE sr.sale_id = ? AND sr.deleted_at IS NULL AND sri.deleted_at IS NULL "
                 "GROUP BY sri.sale_item_id"),
             {saleId})) {
        const SqlValue itemId = row.value(QStringLiteral("sale_item_id"));
        // A returned line that names no sold line cannot be counted against one.
        if (itemId.isNull() || itemId.toText().isEmpty())
            continue;
        returned.insert(itemId.toText(), row.value(QStringLiteral("total_returned_qty")).toDouble());
    }
    return returned;
}

// Writes a credit note for part or all of a sale and returns a summary of it. Validation comes
// first, then the number and the amounts, then the rows and postings. A refused request throws
// SalesReturnError, which leaves the function before the commit. Of each requested line only the
// sold line's id, the quantity and the condition are used.
SalesReturn SalesRepository::processSalesReturn(const QList<SalesReturnDraftItem>& requested,
                                                const std::optional<QString>& remarks,
                                                const QString& saleId) const {
    // The credit note's condition is its first line's, so a note without lines cannot be written.
    if (requested.isEmpty())
        throw SalesReturnError(QStringLiteral("Please select at least 1 item quantity to return"));

    // One reading of the clock for every row of the return.
    const QDateTime moment = Platform::clock().now();
    const qint64 now = moment.toMSecsSinceEpoch();
    const QDate todayDate = moment.date();
    const QString today = todayDate.toString(Qt::ISODate);
    // The financial year is that of the return's own date, not of the original sale.
    const QString financialYear = FinancialYearUtil::getFinancialYear(todayDate);
    const QString currencySymbol = SettingsProvider::getSavedCurrencySymbol();
    const QString currencyCode = SettingsProvider::getSavedCurrencyCode();
    // Remarks that are blank after trimming are stored as NULL rather than as an empty text.
    const QString trimmedRemarks = remarks.value_or(QString()).trimmed();

    auto db = AppDatabase::instance().database();
    // Immediate mode takes SQLite's write lock at the start. No other connection can then store a
    // return, or change stock, between the reads below and the writes that depend on them.
    SqlTransaction transaction(*db, SqlTransactionMode::Immediate);
    SqlConnection& tx = *db;
    auto& outbox = SyncOutboxRepository::instance();
    // The note and its lines are inserted through the outbox on the transaction's own connection,
    // so what it writes there stands or falls with the commit.
    const auto insert = [&](const QString& table, const RowMap& row) {
        outbox.insertRecorded(tx, table, row);
    };

    for (const SalesReturnDraftItem& item : requested) {
        // Written as a negated comparison so that NaN, which compares false with everything, is
        // refused along with zero and negative quantities.
        if (!(item.quantity > 0))
            throw SalesReturnError(QStringLiteral("Return quantity must be greater than 0."));
        FieldCheck::quantity(QStringLiteral("Return quantity"), item.quantity);
    }
    const QList<RowMap> saleRows = tx.query(QStringLiteral("SELECT * FROM sales WHERE id = ?"), {saleId});
    if (saleRows.isEmpty())
        throw SalesReturnError(QStringLiteral("Original sale record (ID: ") + saleId +
                               QStringLiteral(") not found."));
    // The raw row is kept beside the Sale because the note copies several columns straight from
    // it, NULLs included. It is a reference into saleRows, which therefore has to stay alive.
    const RowMap& saleRow = saleRows.first();
    const Sale sale = Sale::fromMap(saleRow);

    // The sold line is read from the file, never taken from the caller: its quantity bounds the
    // return and its amounts are what is credited. A line of another sale, or one no longer live, is
    // not returnable here. Judged inside the transaction, so a second return of the same sale sees
    // this one; a line named twice in one return counts its first part as already returned.
    QMap<QString, double> returned = getReturnedQuantitiesForSale(saleId, &tx);
    QList<SalesReturnDraftItem> items;
    items.reserve(requested.size());
    for (const SalesReturnDraftItem& item : requested) {
        const QString itemId = item.saleItem.id.value_or(QString());
        const QList<RowMap> soldRows = tx.query(
            QStringLiteral("SELECT * FROM sale_items WHERE id = ? AND sale_id = ? AND deleted_at IS NULL"),
            {itemId, saleId});
        if (soldRows.isEmpty())
            throw SalesReturnError(QStringLiteral("Item (ID: ") + itemId +
                                   QStringLiteral(") is not a line of invoice ") + sale.invoiceNumber +
                                   QLatin1Char('.'));
        const SalesReturnDraftItem line{SaleItem::fromMap(soldRows.first()), item.quantity, item.condition};
        const double bought = line.saleItem.quantity;
        const double already = returned.value(itemId, 0.0);
        // With 10 bought and 3 returned, 7 may still come back and 8 is refused. If the request
        // names that line twice with 5 each, the first passes and raises the returned count to 8,
        // so the second is refused with 2 available.
        if (line.quantity > bought - already)
            throw SalesReturnError(QStringLiteral("Cannot return ") + NumberFormat::decimal(line.quantity) +
                                   QStringLiteral(" units for item (ID: ") + itemId +
                                   QStringLiteral("). Only ") + NumberFormat::fixed(bought - already, 2) +
                                   QStringLiteral(" units are available for return (Bought: ") +
                                   NumberFormat::decimal(bought) + QStringLiteral(", Already Returned: ") +
                                   NumberFormat::fixed(already, 2) + QStringLiteral(")."));
        returned[itemId] = already + line.quantity;
        items.append(line);
    }
    // Drawn only after every line has passed its checks, so a request refused above never asks the
    // series for a number.
    const QString number = DocumentSeries::nextNumber(tx, DocumentSeries::Kind::creditNote);

    double taxableSum = 0, cgstSum = 0, sgstSum = 0, igstSum = 0, cessSum = 0;
    for (const SalesReturnDraftItem& item : items) {
        taxableSum += item.taxableValue();
        cgstSum += item.cgstAmount();
        sgstSum += item.sgstAmount();
        igstSum += item.igstAmount();
        cessSum += item.cessAmount();
    }
    // Each sum is rounded once, after adding up, to drop the residue that adding doubles leaves.
    const double taxable = round2(taxableSum);
    const double cgst = round2(cgstSum);
    const double sgst = round2(sgstSum);
    const double igst = round2(igstSum);
    const double cess = round2(cessSum);
    // Built from the rounded components rather than the raw sums, so the note's tax agrees with
    // the four tax amounts stored beside it.
    const double tax = round2(cgst + sgst + igst + cess);
    // Has to come before the insert of the note below, or the note would be counted among the
    // sale's earlier ones and reduce its own credit.
    const double total = creditedTotal(tx, sale, saleId, taxable, tax);

    const QString returnId = IdGenerator::generate();
    // There is always a first line, as an empty request was refused at the start. Each line still
    // keeps its own condition, which is the one that decides about stock.
    const QString condition = items.first().condition;
    // The customer and place of supply are copied from the sale's row, not from the customers
    // list, so the note repeats what was stored with the invoice. One number serves as both return
    // and credit note number. The total may differ from taxable plus tax, because creditedTotal
    // can apply a discount share or a cap.
    insert(QStringLiteral("sales_returns"),
           RowMap{
               {QStringLiteral("id"), returnId},
               {QStringLiteral("sale_id"), saleId},
               {QStringLiteral("return_number"), number},
               {QStringLiteral("return_date"), today},
               {QStringLiteral("condition"), condition},
               {QStringLiteral("document_type"), QStringLiteral("CREDIT_NOTE")},
               {QStringLiteral("credit_note_number"), number},
               {QStringLiteral("original_invoice_number"), sale.invoiceNumber},
               {QStringLiteral("original_invoice_date"), sale.saleDate},
               {QStringLiteral("original_sale_id"), saleId},
               {QStringLiteral("customer_gstin"), saleRow.value(QStringLiteral("customer_gstin"))},
               {QStringLiteral("customer_name_snapshot"),
                saleRow.value(QStringLiteral("customer_name_snapshot"))},
               {QStringLiteral("customer_state_code"), saleRow.value(QStringLiteral("customer_state_code"))},
               {QStringLiteral("customer_state_name"), saleRow.value(QStringLiteral("customer_state_name"))},
               {QStringLiteral("supply_type"), sale.supplyType.value()},
               {QStringLiteral("place_of_supply_state_code"),
                saleRow.value(QStringLiteral("place_of_supply_state_code"))},
               {QStringLiteral("place_of_supply_state_name"),
                saleRow.value(QStringLiteral("place_of_supply_state_name"))},
               {QStringLiteral("reverse_charge"), sale.reverseCharge},
               {QStringLiteral("taxable_amount"), taxable},
               {QStringLiteral("cgst_amount"), cgst},
               {QStringLiteral("sgst_amount"), sgst},
               {QStringLiteral("igst_amount"), igst},
               {QStringLiteral("cess_amount"), cess},
               {QStringLiteral("total_amount"), total},
               {QStringLiteral("base_amount"), taxable},
               {QStringLiteral("tax_amount"), tax},
               {QStringLiteral("status"), QStringLiteral("completed")},
               {QStringLiteral("user_id"), SqlValue()},
               {QStringLiteral("remarks"), trimmedRemarks.isEmpty() ? SqlValue() : SqlValue(trimmedRemarks)},
               {QStringLiteral("created_at"), now},
               {QStringLiteral("updated_at"), now},
               {QStringLiteral("deleted_at"), SqlValue()},
           });

    for (qsizetype index = 0; index < items.size(); ++index) {
        const SalesReturnDraftItem& item = items.at(index);
        const SaleItem& sold = item.saleItem;
        insert(QStringLiteral("sales_return_items"),
               lineRow(item, index, IdGenerator::generate(), returnId, now));

        // Settles two things for the line: whether a batch's stock rises, and which adjustment
        // type the stock movement carries.
        const bool restocked = restocks(item.condition);
        QString batchId = sold.batchId;
        // The sold batch is preferred; only a line sold without one looks for another batch of the
        // product. If none is found the id stays unusable, no stock is changed, and the movement
        // is still posted with that id.
        if (!usableBatchId(batchId)) {
            const QString fallback = fallbackBatchId(tx, sold.productId);
            if (!fallback.isEmpty())
                batchId = fallback;
        }
        if (restocked && usableBatchId(batchId)) {
            // The sold batch takes its units back even when it was retired since.
            const QList<RowMap> batch =
                tx.query(QStringLiteral("SELECT current_stock FROM product_batches WHERE id = ?"), {batchId});
            // A batch whose row is gone altogether is passed over; the movement below still
            // records the units.
            if (!batch.isEmpty()) {
                // The stock is read afresh for every line, so two lines on one batch add up: 5
                // plus 2 is stored as 7, and the next line then makes 7 plus 1 into 8.
                const RowMap changes{
                    {QStringLiteral("current_stock"),
                     batch.first().value(QStringLiteral("current_stock")).toDouble() + item.quantity},
                    {QStringLiteral("updated_at"), now},
                };
                outbox.updateRecorded(tx, QStringLiteral("product_batches"), batchId, changes);
            }
        }

        // Written for scrapped units too, so the stock log shows every unit that came back.
        const StockMovementPosting movement{
            .productId = sold.productId,
            .batchId = batchId,
            .type = QStringLiteral("sales_return"),
            .referenceId = number,
            .referenceType = QStringLiteral("sales_return"),
            .adjustmentType =
                restocked ? QStringLiteral("customer_return") : QStringLiteral("damaged_return"),
            .direction = QStringLiteral("in"),
            .condition = item.condition.trimmed().toLower(),
            .quantity = item.quantity,
            .remarks = QStringLiteral("Credit Note ") + number + QStringLiteral(" (Condition: ") +
                       item.condition + QLatin1Char(')'),
            .date = today,
        };
        // Posted with the document number as its reference, whereas the GST and ledger postings
        // below point to the note by its row id.
        movement.post(tx, now);
    }

    // The note is entered under the GST registration stored with the sale, but with its own date,
    // number and financial year.
    const GstDocumentPosting document{
        .registrationId = saleRow.value(QStringLiteral("gst_registration_id")),
        .documentType = QStringLiteral("CREDIT_NOTE"),
        .documentNumber = number,
        .documentDate = today,
        .financialYear = financialYear,
        .series = DocumentSeries::series(tx, DocumentSeries::Kind::creditNote),
        .sourceTable = QStringLiteral("sales_returns"),
        .sourceId = returnId,
    };
    document.post(tx, now);

    // The debit is the credited total, after any discount share and cap, so the ledger agrees with
    // the note's total_amount rather than with the sum of its lines.
    const LedgerPosting entry{
        .date = today,
        .reference = number,
        .account = QStringLiteral("Sales Returns Account"),
        .description =
            QStringLiteral("Credit Note ") + number + QStringLiteral(" for Invoice ") + sale.invoiceNumber,
        .debit = total,
        .credit = 0.0,
        .balance = total,
        .currencyCode = currencyCode,
        .currencySymbol = currencySymbol,
        .referenceType = QStringLiteral("sales_return"),
        .referenceId = returnId,
    };
    entry.post(tx, now);

    // The note, its lines, the stock and the postings take effect together here; leaving earlier
    // skips this step for all of them.
    transaction.commit();
    // Put together from the values just written instead of being read back, and only these fields
    // are set. The remarks are the caller's own text, while the stored ones are trimmed.
    return SalesReturn{
        .id = returnId,
        .returnNumber = number,
        .returnDate = today,
        .condition = condition,
        .totalAmount = total,
        .baseAmount = taxable,
        .taxAmount = tax,
        .status = QStringLiteral("completed"),
        .remarks = remarks,
    };
}
