/*
 * Builds suppliers, customers and purchase bills with fixed defaults and hands them to the
 * repositories to be written. Draft lines come from intoBatch() or newBatch(), which share one
 * helper for quantity, cost and tax. cashBill() and creditBill() fill a Bill and pass it to
 * make(), the one place that calls the purchase repository. A party must exist before a bill can
 * carry its id.
 */
#include "support/purchase_fixture.h"

#include "core/database/app_database.h"
#include "core/database/sql_connection.h"
#include "core/enums/indian_state.h"
#include "core/utils/id_generator.h"
#include "features/customer/data/customer_repository.h"
#include "features/party/data/party_fields.h"
#include "features/purchase/data/new_purchase.h"
#include "features/purchase/data/purchase_repository.h"
#include "features/supplier/data/supplier_repository.h"

namespace {
// Suppliers and customers share this number, so a test cannot tell them apart by phone.
const QString kPhone = QStringLiteral("9800000000");

// The rates are copied from the product as passed in, so a product object read before a rate
// change gives a line with the old rates. The batch is left for the caller to fill.
PurchaseDraftItem line(const Product& product, double quantity, double unitCost) {
    PurchaseDraftItem item;
    item.product = product;
    item.quantity = quantity;
    item.unitCost = unitCost;
    item.gstRate = product.gstRate;
    item.cessRate = product.cessRate;
    item.itcEligibility = ItcEligibility::eligible;
    return item;
}
} // namespace

// The registration type stays regular even when no GSTIN is given. State code and GSTIN are passed
// on as they are, without a check here that they agree.
Supplier PurchaseFixture::supplier(const QString& name, const std::optional<QString>& stateCode,
                                   const std::optional<QString>& gstin) {
    PartyFields fields;
    fields.name = name;
    fields.phone = kPhone;
    fields.registrationType = GstRegistrationType::regular;
    fields.gstin = gstin;
    fields.stateCode = stateCode;
    return SupplierRepository().create(fields);
}

// The GSTIN alone decides the registration type: a state code without one still makes an
// unregistered customer.
Customer PurchaseFixture::customer(const QString& name, const std::optional<QString>& stateCode,
                                   const std::optional<QString>& gstin) {
    PartyFields fields;
    fields.name = name;
    fields.phone = kPhone;
    fields.registrationType = gstin ? GstRegistrationType::regular : GstRegistrationType::unregistered;
    fields.gstin = gstin;
    fields.stateCode = stateCode;
    return CustomerRepository().create(fields);
}

// Needs an open database. Each call inserts another active row under a fresh id; an earlier
// registration is not replaced or made inactive.
void PurchaseFixture::registration(const QString& stateCode, const QString& gstin) {
    // An unknown code yields no state, and the code itself then serves as the state name.
    const auto state = IndianState::fromCode(stateCode);
    AppDatabase::instance().database()->insert(
        QStringLiteral("gst_registrations"),
        RowMap{{QStringLiteral("id"), IdGenerator::generate()},
               {QStringLiteral("legal_name"), QStringLiteral("Fixture Shop Pvt Ltd")},
               {QStringLiteral("gstin"), gstin},
               {QStringLiteral("state_code"), stateCode},
               {QStringLiteral("state_name"), state ? state->stateName() : stateCode},
               {QStringLiteral("is_active"), 1}});
}

// The number is copied from the batch so that both fields of the line name the same one.
// `isNewBatch` keeps its default.
PurchaseDraftItem PurchaseFixture::intoBatch(const Product& product, const ProductBatch& batch,
                                             double quantity, double unitCost) {
    PurchaseDraftItem item = line(product, quantity, unitCost);
    item.batch = batch;
    item.batchNumber = batch.batchNumber;
    return item;
}

// Here `batch` stays unset, as there is no existing one to point to; the flag and the number
// describe the batch instead.
PurchaseDraftItem PurchaseFixture::newBatch(const Product& product, const QString& batchNumber,
                                            double quantity, double unitCost) {
    PurchaseDraftItem item = line(product, quantity, unitCost);
    item.isNewBatch = true;
    item.batchNumber = batchNumber;
    return item;
}

// Totals are not worked out here: a line of 5 at 80 goes in as those two numbers. Empty optionals
// are passed on empty, which leaves the paid amount and the invoice number to the repository.
Purchase PurchaseFixture::make(const Bill& bill) {
    NewPurchase input;
    input.supplierId = bill.supplierId;
    input.items = bill.lines;
    input.paymentMethod = bill.paymentMethod;
    input.currencySymbol = bill.currencySymbol;
    input.paidAmount = bill.paidAmount;
    input.invoiceNumber = bill.invoiceNumber;
    return PurchaseRepository().createPurchase(input);
}

// The payment method and the paid amount keep the defaults of Bill, so the bill is "cash" and paid
// in full.
Purchase PurchaseFixture::cashBill(const QString& supplierId, const QList<PurchaseDraftItem>& lines,
                                   const std::optional<QString>& invoiceNumber) {
    Bill bill;
    bill.supplierId = supplierId;
    bill.lines = lines;
    bill.invoiceNumber = invoiceNumber;
    return make(bill);
}

// Differs from cashBill() in the payment method alone; the paid amount stays empty, as it has no
// effect on credit.
Purchase PurchaseFixture::creditBill(const QString& supplierId, const QList<PurchaseDraftItem>& lines,
                                     const std::optional<QString>& invoiceNumber) {
    Bill bill;
    bill.supplierId = supplierId;
    bill.lines = lines;
    bill.paymentMethod = QStringLiteral("credit");
    bill.invoiceNumber = invoiceNumber;
    return make(bill);
}
