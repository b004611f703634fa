#pragma once

#include "core/enums/supply_type.h"
#include "core/models/sale.h"
#include "core/services/gst_invoice_summary_result.h"
#include "features/pos/data/pos_cart_item.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

class SqlConnection;

// Turns a cart into a completed sale: the invoice, its lines, the stock taken from each batch, the
// stock movements, the GST document register and the ledger, all in one transaction with their
// outbox rows. The only writer of sale invoices; it owns their numbering.
class PosRepository {
public:
    // The state of the active GST registration, "10" when there is none.
    static inline const QString defaultSellerStateCode = QStringLiteral("10");
    static inline const QString noItemsMessage =
        QStringLiteral("Cannot create bill: No items selected in the bill.");
    static inline const QString missingCustomerMessage =
        QStringLiteral("The customer of this bill no longer exists.");

    // Writes the sale and answers it as written; lines below one unit are left out. Paid is capped at the
    // payable total and the due is always the rest of it, so the ledger rows add up to the invoice total; a
    // credit bill is wholly due. Throws std::invalid_argument for a bill without a line of quantity 1 or more
    // (before the file is touched), StoreRefusal for a line, discount or paid amount that no bill can
    // hold (also before) or a customer id that names no customer, and SqlError for any failed write, after
    // which nothing of the sale remains.
    Sale submitSale(const QList<PosCartItem>& items, const QString& currencyCode,
                    const QString& currencySymbol, const std::optional<QString>& customerId,
                    const QString& paymentMethod, double discountAmount, double paidAmount);

    // The refusal of a discount above the bill's taxable value.
    static QString discountAboveBillMessage(const QString& currencySymbol, double billValue);
    // The invoice of these lines with the bill's fixed discount shared over them, exactly as the
    // checkout writes it. Throws StoreRefusal (discountAboveBillMessage) for a discount above the
    // lines' taxable value.
    static GstInvoiceSummaryResult billSummary(const QList<PosCartItem>& items, SupplyType supplyType,
                                               double discountAmount, const QString& currencySymbol);

    // The seller's state code as the checkout reads it, so the cart preview taxes the way the
    // invoice will.
    QString sellerStateCode();

    // The place of supply is the customer's state when it has one (an empty code counts as one), else
    // the seller's.
    static QString placeOfSupplyCode(const std::optional<QString>& customerStateCode,
                                     const QString& sellerStateCode);
    static SupplyType supplyTypeFor(const std::optional<QString>& customerStateCode,
                                    const QString& sellerStateCode);

private:
    struct SellerRegistration {
        QString stateCode = defaultSellerStateCode;
        std::optional<QString> registrationId;
    };
    static SellerRegistration readSellerRegistration(SqlConnection& db);
};
