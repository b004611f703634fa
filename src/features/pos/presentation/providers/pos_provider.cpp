/*
 * Keeps one bill consistent while it is edited. Changes to the lines, customer, payment method or
 * discount go through recalculate(), which works out the invoice first and then fits the paid
 * amount to its total, and changed() follows so that listeners read figures that already agree.
 * Held bills are separate copies, priced again when their total is asked for. submitSale()
 * refreshes the invoice, checks it, writes it through the repository, and empties the bill only
 * once the write has succeeded.
 */
#include "features/pos/presentation/providers/pos_provider.h"

#include "core/database/sql_error.h"
#include "core/database/store_refusal.h"
#include "core/providers/business_data_hub.h"
#include "core/services/gst_calculation_service.h"

#include <QDebug>

#include <algorithm>
#include <cmath>
#include <exception>

namespace {
// The one payment method treated apart: the whole total stays due and recalculate() sets the paid
// amount to zero.
const QString kCredit = QStringLiteral("credit");
} // namespace

PosProvider::PosProvider(QObject* parent) : QObject(parent) {
    // Nothing to load: the cart lives in memory. A bill of one business must never be billed in another.
    BusinessDataHub::instance().registerHolder(BusinessDataHub::ReloadOrder::BusinessChangeOnly, this, {},
                                               [this] { dropBusinessData(); });
    // The getters read the summary directly, so it must hold the figures of an empty invoice
    // before the first change.
    _summary = GstCalculationService::calculateInvoiceSummary({});
}

SupplyType PosProvider::previewSupplyType(const std::optional<Customer>& customer) const {
    const std::optional<QString> customerStateCode = customer ? customer->stateCode : std::nullopt;
    QString sellerStateCode = PosRepository::defaultSellerStateCode;
    try {
        sellerStateCode = _repository.sellerStateCode();
    } catch (const SqlError& e) {
        // The checkout reads the same file and reports the failure; the preview only falls back.
        qWarning().noquote() << "PosProvider: cannot read the GST registration:" << e.message();
    }
    return PosRepository::supplyTypeFor(customerStateCode, sellerStateCode);
}

// The order matters: the paid amount is fitted to netTotal(), which comes from the summary just
// computed.
void PosProvider::recalculate() {
    computeSummary();
    recalculatePaidAmount();
}

GstInvoiceSummaryResult PosProvider::summaryFor(const QList<PosCartItem>& items,
                                                const std::optional<Customer>& customer,
                                                double discount) const {
    // An empty bill never reaches billSummary(), so a discount typed before the first line is not
    // held against it.
    if (items.isEmpty())
        return GstCalculationService::calculateInvoiceSummary({});
    return PosRepository::billSummary(items, previewSupplyType(customer), discount, QString());
}

// Tries the typed discount first, then the last one accepted, then none. With lines worth 500 and
// 100 applied, typing 600 is refused: _discountAboveBill becomes 500 and the summary still uses
// 100. If the lines then shrink to 80, the 100 is refused too and the applied discount drops to 0.
// _appliedDiscount is set only after summaryFor() returns, so a refusal leaves the earlier value
// to fall back on.
void PosProvider::computeSummary() {
    _discountAboveBill.reset();
    try {
        _summary = summaryFor(_cart.items(), _selectedCustomer, _discount);
        _appliedDiscount = _discount;
        return;
    } catch (const StoreRefusal&) {
        // Refused at once, beside the field; the bill stays at the last discount it could take.
        _discountAboveBill = summaryFor(_cart.items(), _selectedCustomer, 0).taxableValue;
    }
    try {
        _summary = summaryFor(_cart.items(), _selectedCustomer, _appliedDiscount);
    } catch (const StoreRefusal&) {
        // The bill shrank below that one as well.
        _appliedDiscount = 0;
        _summary = summaryFor(_cart.items(), _selectedCustomer, 0);
    }
}

// Priced afresh on each call, so a changed registration shows at once. A discount the lines can no
// longer take is left out, and an unknown index gives 0.
double PosProvider::heldSaleTotal(int index) const {
    if (index < 0 || index >= _heldSales.size())
        return 0;
    const HeldSale& held = _heldSales.at(index);
    try {
        return summaryFor(held.lines, held.customer, held.discount).grandTotal;
    } catch (const StoreRefusal&) {
        return summaryFor(held.lines, held.customer, 0).grandTotal;
    }
}

// Rounded to two decimals before the comparison, so floating-point residue does not count as a
// debt. A total of 1180 with 1000 paid leaves 180; with 1200 paid the difference is negative and
// the answer is 0.
double PosProvider::dueAmount() const {
    const double total = netTotal();
    if (_paymentMethod == kCredit)
        return total;
    const double due = GstCalculationService::round2(total - _paidAmount);
    return due > 0.001 ? due : 0.0;
}

// Product and batch together identify a line, so adding 3 units to a line of 2 gives one line of 5
// instead of a second row.
bool PosProvider::addToCart(const Product& product, const ProductBatch& batch, int quantity) {
    if (batch.currentStock <= 0 || quantity < 1)
        return false;
    const int row = _cart.rowOf(product.id.value_or(QString()), batch.id.value_or(QString()));
    if (row >= 0)
        _cart.setQuantity(row, _cart.itemAt(row).quantity + quantity);
    else
        _cart.append(PosCartItem{product, batch, quantity});
    recalculate();
    emit changed();
    return true;
}

// Takes a difference, not a new quantity: -1 on a line of 1 removes it. A pair that is not in the
// cart changes nothing and emits nothing.
void PosProvider::updateQuantity(const QString& productId, const QString& batchId, int delta) {
    const int row = _cart.rowOf(productId, batchId);
    if (row < 0)
        return;
    const int quantity = _cart.itemAt(row).quantity + delta;
    if (quantity < 1)
        _cart.remove(row);
    else
        _cart.setQuantity(row, quantity);
    recalculate();
    emit changed();
}

void PosProvider::removeFromCart(const QString& productId, const QString& batchId) {
    // The row is looked up again after each removal because the rows below it move up; the loop
    // ends when no match is left.
    for (int row = _cart.rowOf(productId, batchId); row >= 0; row = _cart.rowOf(productId, batchId))
        _cart.remove(row);
    recalculate();
    emit changed();
}

void PosProvider::switchItemBatch(const Product& product, const QString& currentBatchId,
                                  const ProductBatch& newBatch) {
    const QString productId = product.id.value_or(QString());
    const int row = _cart.rowOf(productId, currentBatchId);
    if (row < 0)
        return;
    const int quantity = _cart.itemAt(row).quantity;
    // Removed before the target is looked up, so the line cannot find itself when both batches are
    // the same. With 2 units of the old batch and 3 already on the new one, the result is one line
    // of 5; otherwise the new line takes the old row and the cart keeps its order.
    _cart.remove(row);
    const int existing = _cart.rowOf(productId, newBatch.id.value_or(QString()));
    if (existing >= 0)
        _cart.setQuantity(existing, _cart.itemAt(existing).quantity + quantity);
    else
        _cart.insert(row, PosCartItem{product, newBatch, quantity});
    recalculate();
    emit changed();
}

// Leaves the held bills alone and emits nothing itself; the callers announce the change once their
// own work is done.
void PosProvider::resetBill() {
    _cart.setItems({});
    _selectedCustomer.reset();
    _discount = 0;
    _appliedDiscount = 0;
    _discountAboveBill.reset();
    _paidAmount = 0;
    _isPartialPayment = false;
    _paymentMethod = QStringLiteral("cash");
    _error.reset();
    recalculate();
}

void PosProvider::clearCart() {
    resetBill();
    emit changed();
}

void PosProvider::dropBusinessData() {
    resetBill();
    // Cleared before the signal, so no listener is told of the change while the old bills are
    // still listed.
    _heldSales.clear();
    emit changed();
}

void PosProvider::setSelectedCustomer(const std::optional<Customer>& customer) {
    _selectedCustomer = customer;
    recalculate();
    emit changed();
}

void PosProvider::setPaymentMethod(const QString& method) {
    _paymentMethod = method;
    // Choosing credit clears the paid amount and the partial flag, so going back to another method
    // starts from fully paid.
    recalculate();
    emit changed();
}

void PosProvider::setDiscount(double amount) {
    // std::max lets NaN through, and a non-finite discount would make the summary throw.
    if (!std::isfinite(amount))
        return;
    _discount = std::max(amount, 0.0);
    recalculate();
    emit changed();
}

void PosProvider::setPaidAmount(double amount) {
    if (!std::isfinite(amount))
        return;
    // No recalculate() here: the total does not depend on the payment, and an amount above the
    // total would be cut down to it before submitSale() could refuse it.
    _paidAmount = std::max(amount, 0.0);
    // The tolerance absorbs rounding residue: 499.9995 paid on 500 counts as full, 499 as partial.
    if (_paymentMethod != kCredit)
        _isPartialPayment = _paidAmount < netTotal() - 0.001;
    emit changed();
}

void PosProvider::setIsPartialPayment() {
    _isPartialPayment = false;
    if (_paymentMethod != kCredit)
        _paidAmount = netTotal();
    emit changed();
}

// A typed part payment survives as long as the total covers it. With 300 paid of 500, a total
// falling to 400 keeps the 300, while a total of 250 brings the paid amount down to 250.
void PosProvider::recalculatePaidAmount() {
    if (_paymentMethod == kCredit) {
        _paidAmount = 0;
        _isPartialPayment = false;
        return;
    }
    const double total = netTotal();
    if (_isPartialPayment && _paidAmount <= total)
        return;
    _paidAmount = total;
}

bool PosProvider::holdCurrentSale() {
    if (_cart.items().isEmpty() || _isSubmitting)
        return false;
    // The applied discount is stored, not the typed one, so the parked bill carries a discount its
    // lines could take. The copy must be made before clearCart() empties these fields.
    _heldSales.append(HeldSale{_cart.items(), _selectedCustomer, _paymentMethod, _appliedDiscount,
                               QStringLiteral("Held #%1").arg(_heldSales.size() + 1)});
    clearCart();
    return true;
}

bool PosProvider::resumeHeldSale(int index) {
    if (index < 0 || index >= _heldSales.size())
        return false;
    // Taken out of the list, so the same bill cannot be resumed twice; later held bills move down
    // one index.
    HeldSale held = _heldSales.takeAt(index);
    _cart.setItems(held.lines);
    _selectedCustomer = std::move(held.customer);
    _paymentMethod = held.paymentMethod;
    _discount = held.discount;
    recalculate();
    emit changed();
    return true;
}

void PosProvider::deleteHeldSale(int index) {
    if (index < 0 || index >= _heldSales.size())
        return;
    _heldSales.removeAt(index);
    emit changed();
}

std::optional<Sale> PosProvider::submitSale(const QString& currencyCode, const QString& currencySymbol) {
    if (_isSubmitting)
        return std::nullopt;
    // Used only before _isSubmitting is raised, so a refusal has no flag to lower and leaves the
    // bill as it was.
    const auto refuse = [this](const QString& text) {
        _error = text;
        emit changed();
        return std::nullopt;
    };

    // The registration may have changed since the bill last did (a pull, the settings): the checks
    // below must see the figures the checkout will write.
    computeSummary();
    QList<PosCartItem> lines;
    for (const PosCartItem& item : _cart.items())
        if (item.quantity > 0)
            lines.append(item);
    if (lines.isEmpty())
        return refuse(PosRepository::noItemsMessage);
    if (_discountAboveBill)
        return refuse(PosRepository::discountAboveBillMessage(currencySymbol, *_discountAboveBill));

    // The same due the panel shows, so the screen and the checkout agree on whether a customer is needed.
    const double total = netTotal();
    const double due = dueAmount();
    // A customer whose id is missing or blank counts as no customer.
    const std::optional<QString> customerId =
        _selectedCustomer && _selectedCustomer->id && !_selectedCustomer->id->trimmed().isEmpty()
            ? _selectedCustomer->id
            : std::nullopt;
    // On credit the due is the whole total, so this one check covers both credit and part
    // payments.
    if (due > 0.001 && !customerId)
        return refuse(customerRequiredError);
    // Up to 0.01 of excess passes: on a total of 500, 500.005 is accepted and 500.02 refused.
    if (_paidAmount > total + 0.01)
        return refuse(paidAboveTotalError);

    // Raised before the signal, so a listener that tries to hold the bill or submit again is
    // turned away.
    _isSubmitting = true;
    _error.reset();
    emit changed();

    try {
        // The typed discount equals the applied one here, because a refused discount has already
        // returned above.
        Sale sale = _repository.submitSale(lines, currencyCode, currencySymbol, customerId, _paymentMethod,
                                           _discount, _paidAmount);
        // This emits changed() with _isSubmitting still true; the second signal reports the idle
        // till. The hub is told last, when the bill is already empty.
        clearCart();
        _isSubmitting = false;
        emit changed();
        BusinessDataHub::instance().announceBillWritten();
        return sale;
    } catch (const SqlError& e) {
        _error = QStringLiteral("Sale failed: ") + e.message();
    } catch (const std::exception& e) {
        _error = QStringLiteral("Sale failed: ") + QString::fromUtf8(e.what());
    }
    // The failure path lowers the flag too, or no later checkout could start. A failed write
    // leaves the cart and payment entries in place for another try.
    _isSubmitting = false;
    emit changed();
    return std::nullopt;
}
