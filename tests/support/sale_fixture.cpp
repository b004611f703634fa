#include "support/sale_fixture.h"

#include "features/pos/data/pos_repository.h"

#include <limits>

Sale SaleFixture::make(const Bill& bill) {
    // The checkout caps the paid amount at the payable total, so "everything" pays it in full.
    const double paid = bill.paidAmount.value_or(std::numeric_limits<double>::max());
    return PosRepository().submitSale(bill.lines, bill.currencyCode, bill.currencySymbol, bill.customerId,
                                      bill.paymentMethod, bill.discount, paid);
}

Sale SaleFixture::cashSale(const QList<PosCartItem>& lines) {
    Bill bill;
    bill.lines = lines;
    return make(bill);
}

Sale SaleFixture::creditSale(const QList<PosCartItem>& lines, const QString& customerId) {
    Bill bill;
    bill.lines = lines;
    bill.customerId = customerId;
    bill.paymentMethod = QStringLiteral("credit");
    return make(bill);
}
