/*
 * Turns one stored sale back into the data a receipt shows. The sale row is read first, because
 * the billing lookup, the buyer's address and the choice of seller texts all depend on it.
 * SaleBilling then decides whether the bill is a tax invoice and which registration stands as the
 * seller, and the lines are read last with their products joined in. Nothing is written, and the
 * result is a plain value that keeps no tie to the database.
 */
#include "features/pos/data/sale_receipt_repository.h"

#include "core/database/app_database.h"
#include "core/database/document_line_order.h"
#include "core/database/sql_connection.h"
#include "core/models/sale_item.h"
#include "features/gst/data/sale_billing.h"
#include "features/unit/data/unit_repository.h"

#include <QStringList>

#include <stdexcept>

namespace {
// A street address with its state and PIN code, one text; none when the row gives none of them.
std::optional<QString> addressOf(const RowMap& row, const std::optional<QString>& stateName) {
    // A missing part takes its separator with it: street "12 Main Road", no state and PIN "560001"
    // give "12 Main Road, 560001".
    QStringList parts;
    if (const auto street = row.value(QStringLiteral("address")).toTrimmedText())
        parts << *street;
    if (stateName)
        parts << *stateName;
    if (const auto pincode = row.value(QStringLiteral("pincode")).toTrimmedText())
        parts << *pincode;
    if (parts.isEmpty())
        return std::nullopt;
    return parts.join(QStringLiteral(", "));
}
} // namespace

SaleReceipt SaleReceiptRepository::receiptFor(const QString& saleId, const QString& businessName) const {
    auto db = AppDatabase::instance().database();
    const QList<RowMap> sales = db->query(QStringLiteral("SELECT * FROM sales WHERE id = ?"), {saleId});
    // first() below needs a non-empty list, so an unknown id has to end here.
    if (sales.isEmpty())
        throw std::invalid_argument("no sale with this id");
    const RowMap& saleRow = sales.first();

    SaleReceipt receipt;
    receipt.sale = Sale::fromMap(saleRow);
    receipt.documentType = saleRow.value(QStringLiteral("document_type")).toText();
    receipt.discountAmount = saleRow.value(QStringLiteral("discount_amount")).toDouble();
    receipt.paidAmount = saleRow.value(QStringLiteral("paid_amount")).toDouble();
    receipt.dueAmount = saleRow.value(QStringLiteral("due_amount")).toDouble();

    const SaleBilling billing = SaleBilling::of(*db, receipt.sale);
    receipt.registeredSeller = billing.taxInvoice;
    receipt.placeOfSupply = billing.placeOfSupply;
    receipt.sellerName = businessName.trimmed();
    // The given business name wins. When it is empty or only spaces, the registration's trade name
    // is used, then its legal name; with neither, the seller's name stays empty.
    if (billing.seller) {
        const RowMap& seller = *billing.seller;
        if (receipt.sellerName.isEmpty())
            receipt.sellerName =
                seller.value(QStringLiteral("trade_name"))
                    .toTrimmedText()
                    .value_or(seller.value(QStringLiteral("legal_name")).toTrimmedText().value_or(QString()));
        receipt.sellerGstin = seller.value(QStringLiteral("gstin")).toTrimmedText();
        receipt.sellerAddress = addressOf(seller, seller.value(QStringLiteral("state_name")).toTrimmedText());
    }

    // The GSTIN written on the sale decides, not the customer record's; one made only of spaces
    // counts as none.
    if (receipt.sale.customerGstin && !receipt.sale.customerGstin->trimmed().isEmpty()) {
        const QList<RowMap> buyers =
            db->query(QStringLiteral("SELECT address, state_name, pincode FROM customers WHERE id = ?"),
                      {saleRow.value(QStringLiteral("customer_id"))});
        // No customer row leaves the address unset. The state written on the sale goes before the
        // customer's current one, while street and PIN code come from the customer record.
        if (!buyers.isEmpty())
            receipt.buyerAddress = addressOf(
                buyers.first(), receipt.sale.customerStateName
                                    ? receipt.sale.customerStateName
                                    : buyers.first().value(QStringLiteral("state_name")).toTrimmedText());
    }

    // The LEFT JOIN keeps a line whose product row is gone, so the lines still account for the
    // whole bill. COALESCE falls back to the unit as stored when no abbreviation is found.
    const QList<RowMap> items =
        db->query(QStringLiteral("SELECT si.*, p.name AS product_name, COALESCE(") +
                      UnitRepository::abbreviationOfSql(QStringLiteral("p.unit")) +
                      QStringLiteral(", p.unit) AS unit_text FROM sale_items si "
                                     "LEFT JOIN products p ON p.id = si.product_id "
                                     "WHERE si.sale_id = ? AND si.deleted_at IS NULL ORDER BY ") +
                      DocumentLineOrder::of(QStringLiteral("si")),
                  {saleId});
    for (const RowMap& row : items) {
        const SaleItem item = SaleItem::fromMap(row);
        // The tax is summed from the stored amounts, not worked out from the rates: CGST 9, SGST
        // 9, IGST 0 and cess 2 give 20.
        receipt.lines.append(SaleReceipt::Line{
            .productName = row.value(QStringLiteral("product_name")).toText(),
            .hsnCode = item.hsnCode,
            .quantity = item.quantity,
            .unit = row.value(QStringLiteral("unit_text")).toTrimmedText().value_or(QString()),
            .unitPrice = item.unitPrice,
            .taxableValue = item.taxableValue,
            .gstRate = item.gstRate,
            .cgstRate = item.cgstRate,
            .cgstAmount = item.cgstAmount,
            .sgstRate = item.sgstRate,
            .sgstAmount = item.sgstAmount,
            .igstRate = item.igstRate,
            .igstAmount = item.igstAmount,
            .cessRate = item.cessRate,
            .cessAmount = item.cessAmount,
            .taxAmount = item.cgstAmount + item.sgstAmount + item.igstAmount + item.cessAmount,
            .totalAmount = item.totalAmount,
        });
    }
    return receipt;
}
