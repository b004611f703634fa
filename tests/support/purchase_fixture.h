#pragma once

#include "core/models/customer.h"
#include "core/models/product.h"
#include "core/models/product_batch.h"
#include "core/models/purchase.h"
#include "core/models/supplier.h"
#include "features/purchase/data/purchase_draft_item.h"

#include <QList>
#include <QString>

#include <optional>

// Parties and purchase bills written through the program's own repositories, so tests of what reads
// them (dues, reports, the dashboard) work on exactly the rows the store writes, outbox rows included.
// The products must already be in the file. Typical use:
//   const Supplier s = PurchaseFixture::supplier("Gupta Traders");
//   PurchaseFixture::cashBill(*s.id, {PurchaseFixture::intoBatch(product, batch, 5, 80)});
class PurchaseFixture {
public:
    struct Bill {
        QString supplierId;
        QList<PurchaseDraftItem> lines;
        QString paymentMethod = QStringLiteral("cash");
        // Paid now; none pays the whole total. Ignored for "credit".
        std::optional<double> paidAmount;
        // None takes the day's next "PUR-" number.
        std::optional<QString> invoiceNumber;
        QString currencySymbol = QStringLiteral("₹");
    };

    // A regular supplier with phone "9800000000"; no state code means none.
    static Supplier supplier(const QString& name,
                             const std::optional<QString>& stateCode = QStringLiteral("10"),
                             const std::optional<QString>& gstin = std::nullopt);
    // Phone "9800000000"; unregistered unless a GSTIN is given (then regular).
    static Customer customer(const QString& name, const std::optional<QString>& stateCode = std::nullopt,
                             const std::optional<QString>& gstin = std::nullopt);
    // The shop's own active GST registration. The program never writes one (they come from the cloud),
    // so this is the one row written with plain SQL.
    static void registration(const QString& stateCode,
                             const QString& gstin = QStringLiteral("10AABCS1234A1Z5"));

    // Lines at the product's GST and cess rates, eligible for input tax credit, no selling price.
    static PurchaseDraftItem intoBatch(const Product& product, const ProductBatch& batch, double quantity,
                                       double unitCost);
    static PurchaseDraftItem newBatch(const Product& product, const QString& batchNumber, double quantity,
                                      double unitCost);

    // Writes the bill at the clock's current time and answers the header as written.
    static Purchase make(const Bill& bill);
    static Purchase cashBill(const QString& supplierId, const QList<PurchaseDraftItem>& lines,
                             const std::optional<QString>& invoiceNumber = std::nullopt);
    static Purchase creditBill(const QString& supplierId, const QList<PurchaseDraftItem>& lines,
                               const std::optional<QString>& invoiceNumber = std::nullopt);
};
