/*
 * Prices a cart and writes it as a completed sale. submitSale checks the cart, opens a
 * transaction, reads seller and customer, prices the lines through billSummary and takes an
 * invoice number; then it writes the sale, its lines with their stock changes, the GST document
 * and the ledger entries, and commits. The sale's id and invoice number link these rows, and one
 * clock reading dates them. The static pricing helpers need no database, so a preview can apply
 * the same rules as the checkout.
 */
#include "features/pos/data/pos_repository.h"
#include "features/inventory/data/stock_movement_posting.h"

#include "core/database/app_database.h"
#include "core/database/document_line_order.h"
#include "core/database/field_check.h"
#include "core/database/sql_connection.h"
#include "core/database/sql_transaction.h"
#include "core/database/store_refusal.h"
#include "core/enums/discount_type.h"
#include "core/enums/gst_document_type.h"
#include "core/enums/indian_state.h"
#include "core/platform/clock.h"
#include "core/platform/platform.h"
#include "core/services/gst_calculation_service.h"
#include "core/utils/financial_year_util.h"
#include "core/utils/id_generator.h"
#include "core/utils/number_format.h"
#include "features/gst/data/document_series.h"
#include "features/gst/data/gst_document_posting.h"
#include "features/gst/data/gst_line_columns.h"
#include "features/ledger/data/ledger_posting.h"
#include "features/sync/data/sync_outbox_repository.h"

#include <algorithm>
#include <stdexcept>

namespace {
// Place-of-supply name stored when the code names no state.
const QString kFallbackStateName = QStringLiteral("Bihar");

// Keeps a missing text apart from an empty one: nullopt is stored as NULL, an empty string as an
// empty string.
SqlValue textOrNull(const std::optional<QString>& text) {
    return text ? SqlValue(*text) : SqlValue();
}

// Picks the ledger account that receives the paid part. The match is exact, and any method not
// named here, cash included, goes to the cash account. A credit bill has nothing paid, so
// submitSale does not ask for its account.
QString paymentAccount(const QString& paymentMethod) {
    if (paymentMethod == QLatin1String("upi") || paymentMethod == QLatin1String("bank"))
        return QStringLiteral("Bank Account");
    if (paymentMethod == QLatin1String("card"))
        return QStringLiteral("Card / POS");
    return QStringLiteral("Cash Account");
}

// The customer's details as they are at the time of sale, copied into the sale row so that a later
// edit of the customer leaves the invoice alone. The fields stay SqlValue so that a NULL column is
// passed on as NULL.
struct CustomerSnapshot {
    SqlValue name;
    SqlValue gstin;
    SqlValue stateCode;
    SqlValue stateName;
};

// A missing or blank id gives a snapshot of nulls without a query. An id that finds no row throws,
// which ends the sale before anything is written.
CustomerSnapshot readCustomer(SqlConnection& db, const std::optional<QString>& customerId) {
    if (!customerId || customerId->trimmed().isEmpty())
        return {};
    const QList<RowMap> rows =
        db.query(QStringLiteral("SELECT name, gstin, state_code, state_name FROM customers WHERE id = ?"),
                 {customerId->trimmed()});
    // A customer removed meanwhile (another till, a pull) would be refused by the file's own reference
    // check with SQLite's words: the cashier reads why instead.
    if (rows.isEmpty())
        throw StoreRefusal(PosRepository::missingCustomerMessage);
    const RowMap& row = rows.first();
    return {row.value(QStringLiteral("name")), row.value(QStringLiteral("gstin")),
            row.value(QStringLiteral("state_code")), row.value(QStringLiteral("state_name"))};
}
// The cart's lines carry the catalogue's prices and rates; a bill is refused rather than written with
// a line that could give a negative or impossible invoice.
void checkAmounts(const QList<PosCartItem>& items, double discountAmount, double paidAmount) {
    for (const PosCartItem& item : items) {
        // Puts the product's name into each refusal, so that in a long cart the cashier can tell
        // which line is meant, as in: The quantity of "Soap".
        const QString of = QStringLiteral(" of \"%1\"").arg(item.product.name);
        FieldCheck::quantity(QStringLiteral("The quantity") + of, item.quantity);
        FieldCheck::amount(QStringLiteral("The selling price") + of, item.batch.sellingPrice);
        FieldCheck::amount(QStringLiteral("The cost price") + of, item.batch.costPrice);
        FieldCheck::percent(QStringLiteral("The GST rate") + of, item.product.gstRate);
        FieldCheck::percent(QStringLiteral("The cess rate") + of, item.product.cessRate);
    }
    FieldCheck::amount(QStringLiteral("Discount"), discountAmount);
    // A negative paid amount counts as nothing paid; only a value that is no number is refused.
    FieldCheck::number(QStringLiteral("Paid amount"), paidAmount);
}
} // namespace

QString PosRepository::placeOfSupplyCode(const std::optional<QString>& customerStateCode,
                                         const QString& sellerStateCode) {
    return customerStateCode ? *customerStateCode : sellerStateCode;
}

// Without a customer state the place of supply is the seller's own code, so the seller's state is
// compared with itself. With seller "10" and customer "27" the two codes differ.
SupplyType PosRepository::supplyTypeFor(const std::optional<QString>& customerStateCode,
                                        const QString& sellerStateCode) {
    return GstCalculationService::determineSupplyType(placeOfSupplyCode(customerStateCode, sellerStateCode),
                                                      sellerStateCode);
}

// Takes the connection from its caller so that submitSale can read inside its own transaction. The
// result starts from the defaults and each column replaces its own field only when not NULL: a
// registration without a state still gives its id, and the state stays at defaultSellerStateCode.
PosRepository::SellerRegistration PosRepository::readSellerRegistration(SqlConnection& db) {
    const QList<RowMap> rows = db.query(QStringLiteral(
        "SELECT id, state_code FROM gst_registrations WHERE is_active = 1 AND deleted_at IS NULL LIMIT 1"));
    SellerRegistration seller;
    if (rows.isEmpty())
        return seller;
    const SqlValue id = rows.first().value(QStringLiteral("id"));
    const SqlValue stateCode = rows.first().value(QStringLiteral("state_code"));
    if (!id.isNull())
        seller.registrationId = id.toText();
    if (!stateCode.isNull())
        seller.stateCode = stateCode.toText();
    return seller;
}

QString PosRepository::discountAboveBillMessage(const QString& currencySymbol, double billValue) {
    return QStringLiteral("The discount cannot exceed the bill's value of ") +
           NumberFormat::currency(currencySymbol, billValue) + QLatin1Char('.');
}

// With a discount the bill is calculated twice: first without it, to learn the taxable value that
// limits it, then with it. The lines go in with the order of the items, which submitSale relies on
// when it pairs the two by index.
GstInvoiceSummaryResult PosRepository::billSummary(const QList<PosCartItem>& items, SupplyType supplyType,
                                                   double discountAmount, const QString& currencySymbol) {
    QList<GstLineCalculationResult> lines;
    lines.reserve(items.size());
    for (const PosCartItem& item : items)
        lines.append(item.calculateGst(supplyType));
    // Written as a negation so that a value that is no number also counts as no discount, along
    // with zero and negative values.
    if (!(discountAmount > 0))
        return GstCalculationService::calculateInvoiceSummary(lines);
    // The discount comes off the value of the supply, so it can be at most that value.
    const double billValue =
        GstCalculationService::calculateInvoiceSummary(lines, DiscountType::none, 0, false).taxableValue;
    // A discount equal to the whole value is allowed: on a value of 500, 500 passes and 501 is
    // refused. Rounding first keeps a tiny floating-point excess from refusing a discount that
    // matches the value.
    if (GstCalculationService::round2(discountAmount) > billValue)
        throw StoreRefusal(discountAboveBillMessage(currencySymbol, billValue));
    return GstCalculationService::calculateInvoiceSummary(lines, DiscountType::fixedAmount, discountAmount,
                                                          true);
}

// Reads outside any sale. The checkout reads the registration again within its transaction and
// uses that answer for the invoice.
QString PosRepository::sellerStateCode() {
    return readSellerRegistration(*AppDatabase::instance().database()).stateCode;
}

// The order of steps matters. Checks that need no database come first, then the reads and the
// pricing, which can still refuse the bill, and only then the invoice number and the writes. From
// the filter on, only items is used, never cartItems, because the calculated lines match the
// filtered list.
Sale PosRepository::submitSale(const QList<PosCartItem>& cartItems, const QString& currencyCode,
                               const QString& currencySymbol, const std::optional<QString>& customerId,
                               const QString& paymentMethod, double discountAmount, double paidAmount) {
    // A line of no units is nothing sold: it would only add an empty line and movement to the invoice.
    QList<PosCartItem> items;
    for (const PosCartItem& item : cartItems)
        if (item.quantity >= 1)
            items.append(item);
    if (items.isEmpty())
        throw std::invalid_argument(PosRepository::noItemsMessage.toStdString());
    checkAmounts(items, discountAmount, paidAmount);

    const std::shared_ptr<SqlConnection> handle = AppDatabase::instance().database();
    SqlConnection& db = *handle;
    // The clock is read once, and the timestamp, the sale date and the financial year all come
    // from that reading. A sale made just before midnight therefore cannot carry two different
    // dates.
    const QDateTime moment = Platform::clock().now();
    const qint64 now = moment.toMSecsSinceEpoch();
    const QDate saleDate = moment.date();
    const QString saleDateText = saleDate.toString(Qt::ISODate);
    const QString financialYear = FinancialYearUtil::getFinancialYear(saleDate);

    // Immediate takes SQLite's write lock at once instead of at the first write. No other
    // connection can then change the customer, the registration or the numbering between the reads
    // below and the commit.
    SqlTransaction transaction(db, SqlTransactionMode::Immediate);

    const SellerRegistration seller = readSellerRegistration(db);
    const CustomerSnapshot customer = readCustomer(db, customerId);
    // A NULL state and a bill without a customer both become nullopt here, and both lead to the
    // seller's state. An empty text is not NULL and stays a code of its own.
    const std::optional<QString> customerStateCode =
        customer.stateCode.isNull() ? std::nullopt : std::optional<QString>(customer.stateCode.toText());
    const QString placeCode = placeOfSupplyCode(customerStateCode, seller.stateCode);
    const std::optional<IndianState> placeState = IndianState::fromCode(placeCode);
    const QString placeName = placeState ? placeState->stateName() : kFallbackStateName;
    const SupplyType supplyType = supplyTypeFor(customerStateCode, seller.stateCode);

    // Summed unrounded and rounded once when the sale row is built, so rounding differences do not
    // pile up line by line.
    double totalCost = 0;
    for (const PosCartItem& item : items)
        totalCost += item.batch.costPrice * item.quantity;
    // Pricing waits until here because the supply type depends on the seller and customer rows. A
    // discount above the bill's value throws at this point, before an invoice number is taken or a
    // row written.
    const GstInvoiceSummaryResult summary = billSummary(items, supplyType, discountAmount, currencySymbol);
    // The lines are taken from the summary and not calculated again per item, because these carry
    // their share of the bill's discount.
    const QList<GstLineCalculationResult>& lines = summary.lines;
    const DiscountType discountType = discountAmount > 0 ? DiscountType::fixedAmount : DiscountType::none;
    const double total = summary.grandTotal;

    const QString invoiceNumber = DocumentSeries::nextNumber(db, DocumentSeries::Kind::saleInvoice);
    // The bill as a whole decides: one line with tax makes it a tax invoice, and only a bill with
    // no tax at all becomes a bill of supply.
    const QString documentType =
        GstDocumentType(summary.taxAmount > 0 ? GstDocumentType::taxInvoice : GstDocumentType::billOfSupply)
            .value();

    // The due is whatever of the total is not paid now, never an amount of its own.
    const bool credit = paymentMethod == QLatin1String("credit");
    // Holds the paid amount between 0 and the total. On a total of 500, 600 handed over is stored
    // as 500 with no due, 200 leaves 300 due, and -20 counts as 0 with 500 due. For a credit bill
    // the paid amount passed in is ignored.
    const double paid =
        credit ? 0.0 : GstCalculationService::round2(std::min(std::max(paidAmount, 0.0), total));
    const double due = GstCalculationService::round2(total - paid);
    // The margin of 0.001 keeps floating-point remains from counting as money. The due is tested
    // first, so a bill with a total of 0 is "paid" although nothing was paid.
    const QString paymentStatus = due <= 0.001   ? QStringLiteral("paid")
                                  : paid > 0.001 ? QStringLiteral("partial")
                                                 : QStringLiteral("unpaid");

    const QString saleId = IdGenerator::generate();
    // This map is both what is inserted and what the returned Sale is built from, so a value
    // changed here reaches the caller without reading the row back.
    const RowMap saleRow{
        {QStringLiteral("id"), saleId},
        {QStringLiteral("customer_id"), textOrNull(customerId)},
        {QStringLiteral("inventory"), SqlValue()},
        {QStringLiteral("invoice_number"), invoiceNumber},
        {QStringLiteral("sale_date"), saleDateText},
        {QStringLiteral("gst_registration_id"), textOrNull(seller.registrationId)},
        {QStringLiteral("document_type"), documentType},
        {QStringLiteral("supply_type"), supplyType.value()},
        {QStringLiteral("place_of_supply_state_code"), placeCode},
        {QStringLiteral("place_of_supply_state_name"), placeName},
        {QStringLiteral("customer_gstin"), customer.gstin},
        {QStringLiteral("customer_name_snapshot"), customer.name},
        {QStringLiteral("customer_state_code"), customer.stateCode},
        {QStringLiteral("customer_state_name"), customer.stateName},
        {QStringLiteral("reverse_charge"), 0},
        {QStringLiteral("taxable_amount"), summary.taxableValue},
        {QStringLiteral("cgst_amount"), summary.cgstAmount},
        {QStringLiteral("sgst_amount"), summary.sgstAmount},
        {QStringLiteral("igst_amount"), summary.igstAmount},
        {QStringLiteral("cess_amount"), summary.cessAmount},
        {QStringLiteral("round_off"), summary.roundOff},
        {QStringLiteral("discount_type"), discountType.value()},
        {QStringLiteral("discount_value"), discountAmount},
        {QStringLiteral("discount_amount"), summary.discountAmount},
        {QStringLiteral("total_amount"), total},
        {QStringLiteral("total_cost"), GstCalculationService::round2(totalCost)},
        {QStringLiteral("currency_code"), currencyCode},
        {QStringLiteral("currency_symbol"), currencySymbol},
        {QStringLiteral("base_amount"), summary.taxableValue},
        {QStringLiteral("tax_amount"), summary.taxAmount},
        {QStringLiteral("include_tax"), 0},
        {QStringLiteral("payment_method"), paymentMethod},
        {QStringLiteral("paid_amount"), paid},
        {QStringLiteral("due_amount"), due},
        {QStringLiteral("payment_status"), paymentStatus},
        {QStringLiteral("status"), QStringLiteral("completed")},
        {QStringLiteral("user_id"), SqlValue()},
        {QStringLiteral("created_at"), now},
        {QStringLiteral("updated_at"), now},
        {QStringLiteral("deleted_at"), SqlValue()},
    };
    auto& outbox = SyncOutboxRepository::instance();
    // The sale goes in before its lines, since each line refers to it by sale_id.
    outbox.insertRecorded(db, QStringLiteral("sales"), saleRow);

    // Items and calculated lines are paired by index, so neither list may be sorted or filtered
    // between the pricing and this loop. Two lines of the same batch each take their own quantity:
    // a stock of 10 with lines of 2 and 3 ends at 5.
    for (qsizetype i = 0; i < items.size(); ++i) {
        const PosCartItem& item = items.at(i);
        const GstLineCalculationResult& line = lines.at(i);
        // The invoice line, the stock update and the movement all use this one value, so they
        // cannot disagree on the number of units.
        const double quantity = item.quantity;
        const QString batchId = item.batchId();
        RowMap itemRow{
            {QStringLiteral("id"), IdGenerator::generate()},
            {QStringLiteral("inventory"), SqlValue()},
            {QStringLiteral("sale_id"), saleId},
            {QStringLiteral("product_id"), item.productId()},
            {QStringLiteral("batch_id"), batchId},
            {QStringLiteral("quantity"), quantity},
            {QStringLiteral("unit_price"), item.batch.sellingPrice},
            {QStringLiteral("subtotal"), line.subtotal},
            {QStringLiteral("hsn_code"), textOrNull(item.product.hsnCode)},
            {QStringLiteral("tax_category"), item.product.taxCategory.value()},
        };
        GstLineColumns::append(itemRow, line);
        itemRow.set(QStringLiteral("created_at"), now);
        itemRow.set(QStringLiteral("updated_at"), now);
        itemRow.set(QStringLiteral("deleted_at"), SqlValue());
        // The lines share one created_at, which therefore cannot tell their order; their position
        // in the cart is recorded for that.
        DocumentLineOrder::number(itemRow, i);
        outbox.insertRecorded(db, QStringLiteral("sale_items"), itemRow);

        // The cloud recomputes stock from the movement below, so this update is not queued. Stock may
        // go negative: the shelf, not the file, is the truth at the till.
        db.execute(QStringLiteral("UPDATE product_batches SET current_stock = current_stock - ?, "
                                  "updated_at = ? WHERE id = ?"),
                   {quantity, now, batchId});

        // The quantity stays positive, and the direction "out" says that stock leaves. The
        // movement refers to the sale by invoice number, while the ledger entries below carry the
        // sale's id as their reference id.
        const StockMovementPosting movement{
            .productId = item.productId(),
            .batchId = batchId,
            .type = QStringLiteral("sale"),
            .referenceId = invoiceNumber,
            .referenceType = QStringLiteral("pos_sale"),
            .adjustmentType = QStringLiteral("sale_deduction"),
            .direction = QStringLiteral("out"),
            .quantity = quantity,
            .remarks = QStringLiteral("POS GST Sale Invoice ") + invoiceNumber,
            .date = saleDateText,
        };
        movement.post(db, now);
    }

    // Enters the invoice in the GST document register. The source table and id lead back to the
    // sales row, and the registration is NULL when the seller has no active one.
    const GstDocumentPosting document{
        .registrationId = textOrNull(seller.registrationId),
        .documentType = documentType,
        .documentNumber = invoiceNumber,
        .documentDate = saleDateText,
        .financialYear = financialYear,
        .series = DocumentSeries::series(db, DocumentSeries::Kind::saleInvoice),
        .sourceTable = QStringLiteral("sales"),
        .sourceId = saleId,
    };
    document.post(db, now);

    // Both ledger entries are debits that differ only in account, description and amount. A bill
    // of 500 with 200 paid in cash puts 200 on the cash account and 300 on the customer accounts,
    // which together give the invoice total.
    const auto postLedger = [&](const QString& account, const QString& description, double amount) {
        const LedgerPosting entry{
            .date = saleDateText,
            .reference = invoiceNumber,
            .account = account,
            .description = description,
            .debit = amount,
            .credit = 0.0,
            .balance = amount,
            .currencyCode = currencyCode,
            .currencySymbol = currencySymbol,
            .referenceType = QStringLiteral("sale"),
            .referenceId = saleId,
        };
        entry.post(db, now);
    };
    // A part of zero gets no entry: a bill paid in full has only this one, a credit bill only the
    // one for the due.
    if (paid > 0)
        postLedger(paymentAccount(paymentMethod),
                   QStringLiteral("POS Sale %1 (Paid Amount)").arg(invoiceNumber), paid);
    if (due > 0) {
        // A bill without a customer can still have a due when less than the total is paid, so the
        // description needs a word in place of the name.
        const QString who = customer.name.isNull() ? QStringLiteral("Customer") : customer.name.toText();
        postLedger(QStringLiteral("Customer Accounts"),
                   QStringLiteral("POS Sale %1 (Due/Credit: %2)").arg(invoiceNumber, who), due);
    }

    // Has to follow the last write: the sale, its lines, stock, register and ledger entries take
    // effect together here, and an exception thrown earlier skips this call.
    transaction.commit();
    return Sale::fromMap(saleRow);
}
