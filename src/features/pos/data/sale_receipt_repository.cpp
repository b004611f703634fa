#include "features/pos/data/sale_receipt_repository.h"

#include "core/database/app_database.h"
#include "core/database/sql_connection.h"
#include "core/enums/indian_state.h"
#include "core/models/sale_item.h"

#include <QStringList>

#include <stdexcept>

namespace {
std::optional<QString> nonBlank(const SqlValue& value) {
    if (value.isNull())
        return std::nullopt;
    const QString text = value.toText().trimmed();
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

QString stateText(const std::optional<QString>& code, const std::optional<QString>& name) {
    if (!code)
        return QStringLiteral("-");
    const std::optional<IndianState> state = IndianState::fromCode(*code);
    const QString stateName = name ? *name : state ? state->stateName() : QString();
    return stateName.isEmpty() ? *code : *code + QStringLiteral(" - ") + stateName;
}
} // namespace

SaleReceipt SaleReceiptRepository::receiptFor(const QString& saleId, const QString& businessName) const {
    auto db = AppDatabase::instance().database();
    const QList<RowMap> sales = db->query(QStringLiteral("SELECT * FROM sales WHERE id = ?"), {saleId});
    if (sales.isEmpty())
        throw std::invalid_argument("no sale with this id");
    const RowMap& saleRow = sales.first();

    SaleReceipt receipt;
    receipt.sale = Sale::fromMap(saleRow);
    receipt.documentType = saleRow.value(QStringLiteral("document_type")).toText();
    receipt.discountAmount = saleRow.value(QStringLiteral("discount_amount")).toDouble();
    receipt.paidAmount = saleRow.value(QStringLiteral("paid_amount")).toDouble();
    receipt.dueAmount = saleRow.value(QStringLiteral("due_amount")).toDouble();

    QList<RowMap> registrations;
    if (receipt.sale.gstRegistrationId)
        registrations = db->query(QStringLiteral("SELECT * FROM gst_registrations WHERE id = ?"),
                                  {*receipt.sale.gstRegistrationId});
    if (registrations.isEmpty())
        registrations = db->query(QStringLiteral("SELECT * FROM gst_registrations WHERE is_active = 1 AND "
                                                 "deleted_at IS NULL LIMIT 1"));
    std::optional<QString> sellerStateCode;
    std::optional<QString> sellerStateName;
    receipt.sellerName = businessName.trimmed();
    if (!registrations.isEmpty()) {
        const RowMap& seller = registrations.first();
        if (receipt.sellerName.isEmpty())
            receipt.sellerName =
                nonBlank(seller.value(QStringLiteral("trade_name")))
                    .value_or(nonBlank(seller.value(QStringLiteral("legal_name"))).value_or(QString()));
        receipt.sellerGstin = nonBlank(seller.value(QStringLiteral("gstin")));
        sellerStateCode = nonBlank(seller.value(QStringLiteral("state_code")));
        sellerStateName = nonBlank(seller.value(QStringLiteral("state_name")));
        QStringList address;
        if (const auto street = nonBlank(seller.value(QStringLiteral("address"))))
            address << *street;
        if (sellerStateName)
            address << *sellerStateName;
        if (const auto pincode = nonBlank(seller.value(QStringLiteral("pincode"))))
            address << *pincode;
        if (!address.isEmpty())
            receipt.sellerAddress = address.join(QStringLiteral(", "));
    }

    const std::optional<QString> placeCode =
        receipt.sale.placeOfSupplyStateCode && !receipt.sale.placeOfSupplyStateCode->trimmed().isEmpty()
            ? receipt.sale.placeOfSupplyStateCode
            : std::nullopt;
    receipt.placeOfSupply = placeCode ? stateText(placeCode, receipt.sale.placeOfSupplyStateName)
                                      : stateText(sellerStateCode, sellerStateName);

    const QList<RowMap> items = db->query(
        QStringLiteral(
            "SELECT si.*, p.name AS product_name FROM sale_items si LEFT JOIN products p ON "
            "p.id = si.product_id WHERE si.sale_id = ? AND si.deleted_at IS NULL ORDER BY si.rowid"),
        {saleId});
    for (const RowMap& row : items) {
        const SaleItem item = SaleItem::fromMap(row);
        receipt.lines.append(SaleReceipt::Line{
            .productName = row.value(QStringLiteral("product_name")).toText(),
            .hsnCode = item.hsnCode,
            .quantity = item.quantity,
            .unitPrice = item.unitPrice,
            .taxableValue = item.taxableValue,
            .gstRate = item.gstRate,
            .taxAmount = item.cgstAmount + item.sgstAmount + item.igstAmount + item.cessAmount,
            .totalAmount = item.totalAmount,
        });
    }
    return receipt;
}
