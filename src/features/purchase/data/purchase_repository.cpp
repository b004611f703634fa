/*
 * Records a supplier's bill in one transaction and lists recorded bills with their names filled
 * in. createPurchase() settles the supply type and the bill number first, has
 * refuseBeforeWriting() check the input, and computes all tax and totals before it writes. The
 * rows then follow in order: the bill, for each line its batch, item row and stock movement, and
 * last the GST document and the ledger credits. The check and the write both ask chosenBatchId()
 * which batch a line raises, so a change there affects both alike.
 */
#include "features/purchase/data/purchase_repository.h"
#include "features/inventory/data/stock_movement_posting.h"

#include "core/database/app_database.h"
#include "core/database/document_line_order.h"
#include "core/database/field_check.h"
#include "core/database/sql_conditions.h"
#include "core/database/sql_connection.h"
#include "core/database/sql_transaction.h"
#include "core/enums/indian_state.h"
#include "core/models/purchase_item.h"
#include "core/platform/clock.h"
#include "core/platform/platform.h"
#include "core/providers/settings_provider.h"
#include "core/services/gst_calculation_service.h"
#include "core/utils/financial_year_util.h"
#include "core/utils/id_generator.h"
#include "features/gst/data/document_series.h"
#include "features/gst/data/gst_document_posting.h"
#include "features/gst/data/gst_line_columns.h"
#include "features/ledger/data/ledger_posting.h"
#include "features/purchase/data/new_purchase.h"
#include "features/purchase/data/purchase_error.h"
#include "features/sync/data/sync_outbox_repository.h"

#include <QDate>
#include <QDateTime>

namespace {
// Below this an amount counts as nothing: paid and due are compared with it, not with 0.
constexpr double kNothing = 0.001;
// The business's state code when no active GST registration gives one; createPurchase() and
// businessStateCode() share it so that both judge a supplier by the same state.
const QString kDefaultStateCode = QStringLiteral("10");
const QString kDefaultStateName = QStringLiteral("Bihar");
const QString kUnknownProduct = QStringLiteral("Unknown Product");
const QString kUnknownBatch = QStringLiteral("Unknown Batch");

QString textOr(const SqlValue& value, const QString& fallback) {
    // Only a null gives the fallback; an empty text in the row is kept as it is.
    return value.isNull() ? fallback : value.toText();
}

struct Payment {
    double paid = 0;
    double due = 0;
    QString status;
};

// The due is always what the paid amount leaves of the total, so the payables in the ledger add up
// to the bill whatever the form computed.
Payment paymentFor(const NewPurchase& input, double total) {
    // A credit bill ignores any paid amount that was given: the whole total is due.
    if (input.paymentMethod == QStringLiteral("credit"))
        return {0, total, QStringLiteral("unpaid")};
    Payment payment;
    // A paid amount of 0 counts as given and leaves the bill unpaid, whereas no amount at all
    // means paid in full. On a total of 118, paying 100 leaves 18 due, while 200 is out of range
    // and becomes 118.
    const bool paidGiven = input.paidAmount && *input.paidAmount >= 0 && *input.paidAmount <= total;
    payment.paid = GstCalculationService::round2(paidGiven ? *input.paidAmount : total);
    const double left = GstCalculationService::round2(total - payment.paid);
    // Subtracting doubles can leave a tiny remainder, so a due this small is set to exactly 0 and
    // the bill counts as paid.
    payment.due = left <= kNothing ? 0 : left;
    if (payment.due <= kNothing)
        payment.status = QStringLiteral("paid");
    else if (payment.paid <= kNothing)
        payment.status = QStringLiteral("unpaid");
    else
        payment.status = QStringLiteral("partial");
    return payment;
}

bool usableBatchId(const QString& id) {
    // An id of "0" is treated like an empty one: it names no batch.
    return !id.isEmpty() && id != QStringLiteral("0");
}

// The batch a line raises: the chosen one, unless the line asks for a new batch or names none.
std::optional<QString> chosenBatchId(const PurchaseDraftItem& item) {
    if (item.isNewBatch || !item.batch)
        return std::nullopt;
    const QString id = item.batch->id.value_or(QString());
    // A batch without a usable id does not fail the bill; the line is then handled like one that
    // asks for a new batch.
    return usableBatchId(id) ? std::optional<QString>(id) : std::nullopt;
}

// Reads only: every line is checked before the first row is written, so a refused bill leaves
// nothing behind even for an instant.
void refuseBeforeWriting(SqlConnection& tx, const NewPurchase& input, const QString& invoiceNumber) {
    // A paid amount out of range means the whole total was paid; one that is no number is refused.
    if (input.paidAmount)
        FieldCheck::number(QStringLiteral("Paid amount"), *input.paidAmount);
    // The query has no condition on deleted_at, so a deactivated supplier still passes; only an id
    // with no row at all is refused. The product query below follows the same rule.
    if (tx.query(QStringLiteral("SELECT id FROM suppliers WHERE id = ?"), {input.supplierId}).isEmpty())
        throw PurchaseError(QStringLiteral("The supplier of this bill was not found."));
    for (const PurchaseDraftItem& item : input.items) {
        const QString productId = item.product.id.value_or(QString());
        if (tx.query(QStringLiteral("SELECT id FROM products WHERE id = ?"), {productId}).isEmpty())
            throw PurchaseError(QStringLiteral("The product \"%1\" was not found.").arg(item.product.name));
        // A line below one unit or at a negative cost would take stock or payables away on a bill that
        // can only add them.
        if (!(item.quantity > 0))
            throw PurchaseError(
                QStringLiteral("The quantity of \"%1\" must be above 0.").arg(item.product.name));
        // Written as a negated comparison so that a cost that is not a number is refused too,
        // since it fails every comparison. A cost of exactly 0 passes, which lets free goods be
        // received.
        if (!(item.unitCost >= 0))
            throw PurchaseError(
                QStringLiteral("The unit cost of \"%1\" cannot be negative.").arg(item.product.name));
        // Completes the field names in the messages, as in: The quantity of "Rice".
        const QString of = QStringLiteral(" of \"%1\"").arg(item.product.name);
        FieldCheck::quantity(QStringLiteral("The quantity") + of, item.quantity);
        FieldCheck::amount(QStringLiteral("The unit cost") + of, item.unitCost);
        FieldCheck::amount(QStringLiteral("The selling price") + of, item.sellingPrice);
        FieldCheck::amount(QStringLiteral("The discount") + of, item.discountValue);
        FieldCheck::gstRate(tx, QStringLiteral("The GST rate") + of, item.gstRate);
        FieldCheck::percent(QStringLiteral("The cess rate") + of, item.cessRate);
        const auto batchId = chosenBatchId(item);
        // A line that opens a new batch has nothing more to check, because its batch row does not
        // exist yet.
        if (!batchId)
            continue;
        const QList<RowMap> batch =
            tx.query(QStringLiteral("SELECT product_id FROM product_batches WHERE id = ?"), {*batchId});
        // The batch may have gone since the form read it. Without this check the later update
        // would find no row to raise, although the bill and its movement would still name the
        // batch.
        if (batch.isEmpty())
            throw PurchaseError(
                QStringLiteral(
                    "The batch \"%1\" of \"%2\" no longer exists. Choose another batch or a new one.")
                    .arg(item.batchNumber, item.product.name));
        // Stock is raised by batch id alone, so a batch of another product would receive goods
        // that the item row books to this one.
        if (batch.first().value(QStringLiteral("product_id")).toText() != productId)
            throw PurchaseError(
                QStringLiteral(
                    "The batch \"%1\" is not a batch of \"%2\". Choose one of its batches or a new one.")
                    .arg(item.batchNumber, item.product.name));
    }
    // The search covers bills of every supplier, deleted ones included, so two suppliers cannot
    // both have a bill numbered "101" here.
    if (!tx.query(QStringLiteral("SELECT id FROM purchases WHERE invoice_number = ?"), {invoiceNumber})
             .isEmpty())
        throw PurchaseError(QStringLiteral("A bill numbered \"%1\" is already recorded.").arg(invoiceNumber));
    // The bill is also posted as a GST document under the same number, so that number must be free
    // among the GST documents of other sources as well.
    if (!tx.query(QStringLiteral("SELECT id FROM gst_documents WHERE document_number = ?"), {invoiceNumber})
             .isEmpty())
        throw PurchaseError(
            QStringLiteral("The number \"%1\" is already used by another GST document.").arg(invoiceNumber));
}
} // namespace

Purchase PurchaseRepository::createPurchase(const NewPurchase& input) const {
    // A blank supplier is refused before the database is opened; an id that is filled in but
    // unknown is caught later by refuseBeforeWriting().
    if (input.supplierId.trimmed().isEmpty())
        throw PurchaseError(QStringLiteral("Supplier is strictly required for purchase bills."));

    // One reading of the clock for every row of the bill.
    const QDateTime nowLocal = Platform::clock().now();
    // The timestamp is an instant counted from the epoch, while the bill's date is the calendar
    // day of the clock reading. At 02:00 on 1 July in India the UTC day is still 30 June, but the
    // bill is dated 1 July.
    const qint64 now = nowLocal.toMSecsSinceEpoch();
    const QDate todayDate = nowLocal.date();
    const QString today = todayDate.toString(Qt::ISODate);
    const QString financialYear = FinancialYearUtil::getFinancialYear(todayDate);
    const QString currencyCode = SettingsProvider::getSavedCurrencyCode();

    auto db = AppDatabase::instance().database();
    // Everything up to the returned bill runs on this one connection, so the checks see the same
    // data that the writes build on.
    return withTransaction(*db, [&](SqlConnection& tx) {
        auto& outbox = SyncOutboxRepository::instance();
        // Rows are inserted through the sync outbox rather than on tx directly. A new insert in
        // this method should use the same helper, or it would bypass the outbox.
        const auto insert = [&](const QString& table, const RowMap& row) {
            outbox.insertRecorded(tx, table, row);
        };

        const QList<RowMap> registrations = tx.query(QStringLiteral(
            "SELECT * FROM gst_registrations WHERE is_active = 1 AND deleted_at IS NULL LIMIT 1"));
        // Without an active registration this is an empty row; its cells then read as null, which
        // gives the default state and no registration id.
        const RowMap registration = registrations.value(0);
        const SqlValue registrationState = registration.value(QStringLiteral("state_code"));
        const QString businessState =
            registrationState.isNull() ? kDefaultStateCode : registrationState.toText();
        const SqlValue registrationIdCell = registration.value(QStringLiteral("id"));
        const SqlValue registrationId =
            registrationIdCell.isNull() ? SqlValue() : SqlValue(registrationIdCell.toText());

        // The bill keeps the supplier as it was on the day; a deactivated supplier can still bill.
        const RowMap supplier =
            tx.query(QStringLiteral("SELECT * FROM suppliers WHERE id = ?"), {input.supplierId}).value(0);
        const SqlValue supplierStateCell = supplier.value(QStringLiteral("state_code"));
        // A supplier with no recorded state is taken to be in the business's own state. The bill
        // stores this resolved code, not the empty cell.
        const QString supplierState = supplierStateCell.isNull() ? businessState : supplierStateCell.toText();
        const SupplyType supplyType = supplyTypeFor(supplierState, businessState);
        // Goods are received at the business, so its state is the place of supply, whatever state
        // the supplier is in.
        const auto placeOfSupply = IndianState::fromCode(businessState);

        // A number made only of spaces counts as none. The trimmed form is what gets checked for
        // duplicates and written on every row, so " 101 " is recorded as "101".
        const QString typedNumber = input.invoiceNumber.value_or(QString()).trimmed();
        const QString invoiceNumber = typedNumber.isEmpty()
                                          ? DocumentSeries::nextNumber(tx, DocumentSeries::Kind::purchaseBill)
                                          : typedNumber;
        // Must come after the number is settled, because the duplicate checks need it, and before
        // the first insert below.
        refuseBeforeWriting(tx, input, invoiceNumber);

        QList<GstLineCalculationResult> lines;
        bool anyEligible = false;
        for (const PurchaseDraftItem& item : input.items) {
            // The results are appended in the order of the items, and the writing loop relies on
            // that when it pairs both lists by index.
            lines.append(item.calculateGst(supplyType));
            // One eligible line is enough to mark the whole bill eligible; the item rows keep each
            // line's own answer.
            anyEligible = anyEligible || item.itcEligibility == ItcEligibility::eligible;
        }
        // The summary is built from the same line results that are stored on the items, with no
        // discount on the bill as a whole.
        const GstInvoiceSummaryResult summary =
            GstCalculationService::calculateInvoiceSummary(lines, DiscountType::none, 0, false);
        const QString purchaseId = IdGenerator::generate();
        const double total = summary.grandTotal;
        // Paid and due are split from the computed grand total and not from any total of the form.
        const Payment payment = paymentFor(input, total);

        // This map is both inserted as the bill and turned into the returned Purchase, so the
        // caller gets the values as written without another query.
        const RowMap header{
            {QStringLiteral("id"), purchaseId},
            {QStringLiteral("supplier_id"), input.supplierId},
            {QStringLiteral("inventory"), SqlValue()},
            {QStringLiteral("invoice_number"), invoiceNumber},
            {QStringLiteral("purchase_date"), today},
            {QStringLiteral("gst_registration_id"), registrationId},
            {QStringLiteral("document_type"), QStringLiteral("TAX_INVOICE")},
            {QStringLiteral("supplier_gstin"), supplier.value(QStringLiteral("gstin"))},
            {QStringLiteral("supplier_name_snapshot"), supplier.value(QStringLiteral("name"))},
            {QStringLiteral("supplier_state_code"), supplierState},
            {QStringLiteral("supplier_state_name"), supplier.value(QStringLiteral("state_name"))},
            {QStringLiteral("supply_type"), supplyType.value()},
            {QStringLiteral("place_of_supply_state_code"), businessState},
            {QStringLiteral("place_of_supply_state_name"),
             placeOfSupply ? placeOfSupply->stateName() : kDefaultStateName},
            {QStringLiteral("reverse_charge"), 0},
            {QStringLiteral("taxable_amount"), summary.taxableValue},
            {QStringLiteral("cgst_amount"), summary.cgstAmount},
            {QStringLiteral("sgst_amount"), summary.sgstAmount},
            {QStringLiteral("igst_amount"), summary.igstAmount},
            {QStringLiteral("cess_amount"), summary.cessAmount},
            {QStringLiteral("itc_eligibility"),
             anyEligible ? QStringLiteral("ELIGIBLE") : QStringLiteral("INELIGIBLE")},
            {QStringLiteral("total_amount"), total},
            {QStringLiteral("paid_amount"), payment.paid},
            {QStringLiteral("due_amount"), payment.due},
            {QStringLiteral("payment_status"), payment.status},
            {QStringLiteral("currency_code"), currencyCode},
            {QStringLiteral("currency_symbol"), input.currencySymbol},
            {QStringLiteral("base_amount"), summary.taxableValue},
            {QStringLiteral("tax_amount"), summary.taxAmount},
            {QStringLiteral("include_tax"), 0},
            {QStringLiteral("status"), QStringLiteral("completed")},
            {QStringLiteral("payment_method"), input.paymentMethod},
            {QStringLiteral("user_id"), SqlValue()},
            {QStringLiteral("created_at"), now},
            {QStringLiteral("updated_at"), now},
            {QStringLiteral("deleted_at"), SqlValue()},
        };
        // The bill goes in first, since the item rows that follow refer to it by its id.
        insert(QStringLiteral("purchases"), header);

        for (qsizetype index = 0; index < input.items.size(); ++index) {
            const PurchaseDraftItem& item = input.items.at(index);
            const GstLineCalculationResult& line = lines.at(index);
            const QString productId = item.product.id.value_or(QString());
            QString batchId;
            if (const auto chosen = chosenBatchId(item)) {
                batchId = *chosen;
                // Read now, not before the loop: two lines on one batch both add up.
                const double stock = tx.queryValue(QStringLiteral("SELECT current_stock FROM product_batches "
                                                                  "WHERE id = ?"),
                                                   {batchId})
                                         .toDouble();
                // With 10 in stock, two lines of 5 and 3 on the same batch write 15 and then 18.
                // The cost price is replaced, not averaged: 10 units at 40 and 5 more at 50 leave
                // the batch at 50, and of two lines on one batch the later one decides.
                RowMap changes{{QStringLiteral("current_stock"), stock + item.quantity},
                               {QStringLiteral("cost_price"), item.unitCost}};
                // A line without a selling price leaves the batch's present price alone instead of
                // setting it to 0.
                if (item.sellingPrice > 0)
                    changes.set(QStringLiteral("selling_price"), item.sellingPrice);
                changes.set(QStringLiteral("gst_rate"), item.gstRate);
                changes.set(QStringLiteral("cess_rate"), item.cessRate);
                changes.set(QStringLiteral("include_tax"), 0);
                changes.set(QStringLiteral("updated_at"), now);
                outbox.updateRecorded(tx, QStringLiteral("product_batches"), batchId, changes);
            } else {
                // The id is made here because the item row and the stock movement below need it
                // too. Without a selling price, the new batch sells at a quarter above cost: a
                // unit cost of 80 gives 100.
                batchId = IdGenerator::generate();
                // A blank number becomes "B-" and the day, so a batch received on 5 March 2024 is
                // called B-20240305.
                const QString typedBatch = item.batchNumber.trimmed();
                // Opening stock 0: the new batch's stock is the purchase movement alone, as the stock
                // rebuild after a pull recomputes it.
                insert(QStringLiteral("product_batches"),
                       RowMap{
                           {QStringLiteral("id"), batchId},
                           {QStringLiteral("product_id"), productId},
                           {QStringLiteral("batch_number"),
                            typedBatch.isEmpty()
                                ? QStringLiteral("B-") + todayDate.toString(QStringLiteral("yyyyMMdd"))
                                : typedBatch},
                           {QStringLiteral("opening_stock"), 0.0},
                           {QStringLiteral("current_stock"), item.quantity},
                           {QStringLiteral("reorder_level"), 0.0},
                           {QStringLiteral("cost_price"), item.unitCost},
                           {QStringLiteral("selling_price"),
                            item.sellingPrice > 0 ? item.sellingPrice : item.unitCost * 1.25},
                           {QStringLiteral("include_tax"), 0},
                           {QStringLiteral("gst_rate"), item.gstRate},
                           {QStringLiteral("cess_rate"), item.cessRate},
                           {QStringLiteral("is_primary"), 1},
                           {QStringLiteral("created_at"), now},
                           {QStringLiteral("updated_at"), now},
                           {QStringLiteral("deleted_at"), SqlValue()},
                       });
            }

            // Only eligible lines carry input tax credit; the reports sum these columns.
            const bool eligible = item.itcEligibility == ItcEligibility::eligible;
            // The HSN code and tax category are copied from the product onto the line, so the
            // recorded bill does not depend on later edits to the product.
            RowMap itemRow{
                {QStringLiteral("id"), IdGenerator::generate()},
                {QStringLiteral("purchase_id"), purchaseId},
                {QStringLiteral("product_id"), productId},
                {QStringLiteral("batch_id"), batchId},
                {QStringLiteral("quantity"), item.quantity},
                {QStringLiteral("unit_price"), item.unitCost},
                {QStringLiteral("subtotal"), line.subtotal},
                {QStringLiteral("hsn_code"),
                 item.product.hsnCode ? SqlValue(*item.product.hsnCode) : SqlValue()},
                {QStringLiteral("tax_category"), item.product.taxCategory.value()},
            };
            GstLineColumns::append(itemRow, line);
            itemRow.set(QStringLiteral("itc_eligibility"), item.itcEligibility.value());
            // An ineligible line keeps its tax in the line's result but claims none of it: with 9
            // of CGST and 9 of SGST, both credit columns hold 0. Claiming is all or nothing for a
            // line.
            itemRow.set(QStringLiteral("itc_cgst_amount"), eligible ? line.cgstAmount : 0.0);
            itemRow.set(QStringLiteral("itc_sgst_amount"), eligible ? line.sgstAmount : 0.0);
            itemRow.set(QStringLiteral("itc_igst_amount"), eligible ? line.igstAmount : 0.0);
            itemRow.set(QStringLiteral("itc_cess_amount"), eligible ? line.cessAmount : 0.0);
            itemRow.set(QStringLiteral("created_at"), now);
            itemRow.set(QStringLiteral("updated_at"), now);
            itemRow.set(QStringLiteral("deleted_at"), SqlValue());
            // All lines of a bill share one created_at, so time cannot tell their order. The
            // position is recorded here, and getPurchases() sorts through the same helper.
            DocumentLineOrder::number(itemRow, index);
            insert(QStringLiteral("purchase_items"), itemRow);

            // The movement refers to the bill by its invoice number, whereas the ledger entries
            // and the GST document carry the purchase's id. A lookup has to use the matching one.
            const StockMovementPosting movement{
                .productId = productId,
                .batchId = batchId,
                .type = QStringLiteral("purchase"),
                .referenceId = invoiceNumber,
                .referenceType = QStringLiteral("purchase_invoice"),
                .adjustmentType = QStringLiteral("purchase_receipt"),
                .direction = QStringLiteral("in"),
                .quantity = item.quantity,
                .remarks = QStringLiteral("Purchase Invoice ") + invoiceNumber + QStringLiteral(" (Batch: ") +
                           item.batchNumber + QLatin1Char(')'),
                .date = today,
            };
            movement.post(tx, now);
        }

        // One document covers the whole bill, so this stands outside the line loop. The source
        // table and id lead from the document back to the purchase row.
        const GstDocumentPosting document{
            .registrationId = registrationId,
            .documentType = QStringLiteral("TAX_INVOICE"),
            .documentNumber = invoiceNumber,
            .documentDate = today,
            .financialYear = financialYear,
            // A supplier's own number belongs to no series of this device.
            .series = typedNumber.isEmpty() ? DocumentSeries::series(tx, DocumentSeries::Kind::purchaseBill)
                                            : QStringLiteral("PUR"),
            .sourceTable = QStringLiteral("purchases"),
            .sourceId = purchaseId,
        };
        document.post(tx, now);

        // A purchase only credits: the paid part to cash or bank, the rest to the supplier's payable.
        const auto postLedger = [&](const QString& account, const QString& portion, double amount) {
            const LedgerPosting entry{
                .date = today,
                .reference = invoiceNumber,
                .account = account,
                .description = QStringLiteral("Purchase Invoice ") + invoiceNumber + QStringLiteral(" (") +
                               portion + QLatin1Char(')'),
                .debit = 0.0,
                .credit = amount,
                .balance = amount,
                .currencyCode = currencyCode,
                .currencySymbol = input.currencySymbol,
                .referenceType = QStringLiteral("purchase"),
                .referenceId = purchaseId,
            };
            entry.post(tx, now);
        };
        // On a bill of 1180 with 500 paid by bank, this credits 500 to the bank and the next step
        // credits 680 to the payable. Any method other than "bank" lands in cash; a credit bill
        // has nothing paid and skips this entry.
        if (payment.paid > kNothing)
            postLedger(input.paymentMethod == QStringLiteral("bank") ? QStringLiteral("Bank Account")
                                                                     : QStringLiteral("Cash Account"),
                       QStringLiteral("Paid portion"), payment.paid);
        // A bill paid in full has a due of exactly 0, so it gets no payable entry.
        if (payment.due > kNothing)
            postLedger(QStringLiteral("Accounts Payable"), QStringLiteral("Vendor due / credit"),
                       payment.due);

        return Purchase::fromMap(header);
    });
}

QString PurchaseRepository::businessStateCode() {
    // The same registration and the same fallback as in createPurchase(), so a tax preview based
    // on this code uses the state the bill will be recorded with.
    const SqlValue code = AppDatabase::instance().database()->queryValue(QStringLiteral(
        "SELECT state_code FROM gst_registrations WHERE is_active = 1 AND deleted_at IS NULL LIMIT 1"));
    return code.isNull() ? kDefaultStateCode : code.toText();
}

SupplyType PurchaseRepository::supplyTypeFor(const std::optional<QString>& supplierStateCode,
                                             const QString& businessStateCode) {
    // A missing supplier state is replaced by the business's own, so both arguments are then
    // equal. An empty text is not missing and is passed on as it is.
    return GstCalculationService::determineSupplyType(businessStateCode,
                                                      supplierStateCode.value_or(businessStateCode));
}

QList<PurchaseWithDetails> PurchaseRepository::getPurchases(const QString& searchText,
                                                            const QString& statusFilter) const {
    auto db = AppDatabase::instance().database();
    SqlConditions conditions;
    // The search looks at both the supplier's present name and the name kept on the bill, so a
    // renamed supplier's old bills are found under either.
    conditions.add(QStringLiteral("p.deleted_at IS NULL"))
        .matching(QStringLiteral("p.status"), statusFilter)
        .containing({QStringLiteral("p.invoice_number"), QStringLiteral("s.name"),
                     QStringLiteral("p.supplier_name_snapshot")},
                    searchText);
    // The name kept on the bill wins over the supplier's present one, so an old bill still reads
    // as it was recorded. The inner join lists only bills whose supplier row exists, deactivated
    // suppliers included.
    const QList<RowMap> rows = db->query(
        QStringLiteral(
            "SELECT p.*, COALESCE(p.supplier_name_snapshot, s.name, 'Unknown Supplier') as supplier_name "
            "FROM purchases p INNER JOIN suppliers s ON s.id = p.supplier_id") +
            conditions.where() + QStringLiteral(" ORDER BY p.created_at DESC"),
        conditions.values());

    QList<PurchaseWithDetails> purchases;
    purchases.reserve(rows.size());
    for (const RowMap& row : rows) {
        // Each bill's lines are read by a query of their own. Its left joins keep a line whose
        // product or batch row is missing, and textOr() then gives it the "Unknown" names instead
        // of dropping it from the bill.
        PurchaseWithDetails details;
        details.purchase = Purchase::fromMap(row);
        // The names come with the lines, so no screen ever shows a line by its ids.
        for (const RowMap& item :
             db->query(QStringLiteral("SELECT pi.*, pr.name AS product_name, b.batch_number AS batch_number "
                                      "FROM purchase_items pi LEFT JOIN products pr ON pr.id = pi.product_id "
                                      "LEFT JOIN product_batches b ON b.id = pi.batch_id "
                                      "WHERE pi.purchase_id = ? AND pi.deleted_at IS NULL ORDER BY ") +
                           DocumentLineOrder::of(QStringLiteral("pi")),
                       {row.value(QStringLiteral("id"))}))
            details.items.append(
                PurchaseItemWithProduct{PurchaseItem::fromMap(item),
                                        textOr(item.value(QStringLiteral("product_name")), kUnknownProduct),
                                        textOr(item.value(QStringLiteral("batch_number")), kUnknownBatch)});
        const SqlValue name = row.value(QStringLiteral("supplier_name"));
        details.supplierName = name.isNull() ? QStringLiteral("Unknown Supplier") : name.toText();
        purchases.append(details);
    }
    return purchases;
}
