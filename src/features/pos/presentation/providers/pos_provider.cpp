#include "features/pos/presentation/providers/pos_provider.h"

#include "core/database/sql_error.h"
#include "core/enums/discount_type.h"
#include "core/providers/business_data_hub.h"
#include "core/services/gst_calculation_service.h"

#include <QDebug>

#include <algorithm>
#include <exception>

namespace {
const QString kCredit = QStringLiteral("credit");
} // namespace

PosProvider::PosProvider(QObject* parent) : QObject(parent) {
    // Nothing to load: the cart lives in memory. A bill of one business must never be billed in another.
    BusinessDataHub::instance().registerHolder(BusinessDataHub::ReloadOrder::BusinessChangeOnly, this, {},
                                               [this] { dropBusinessData(); });
}

SupplyType PosProvider::previewSupplyType() const {
    const std::optional<QString> customerStateCode =
        _selectedCustomer ? _selectedCustomer->stateCode : std::nullopt;
    QString sellerStateCode = PosRepository::defaultSellerStateCode;
    try {
        sellerStateCode = _repository.sellerStateCode();
    } catch (const SqlError& e) {
        // The checkout reads the same file and reports the failure; the preview only falls back.
        qWarning().noquote() << "PosProvider: cannot read the GST registration:" << e.message();
    }
    return PosRepository::supplyTypeFor(customerStateCode, sellerStateCode);
}

GstInvoiceSummaryResult PosProvider::gstSummary() const {
    if (_cartItems.isEmpty())
        return GstCalculationService::calculateInvoiceSummary({});
    const SupplyType supplyType = previewSupplyType();
    QList<GstLineCalculationResult> lines;
    lines.reserve(_cartItems.size());
    for (const PosCartItem& item : _cartItems)
        lines.append(item.calculateGst(supplyType));
    const DiscountType discountType = _discount > 0 ? DiscountType::fixedAmount : DiscountType::none;
    return GstCalculationService::calculateInvoiceSummary(lines, discountType, _discount, true);
}

double PosProvider::netTotal() const {
    return gstSummary().grandTotal;
}

double PosProvider::taxableTotal() const {
    return gstSummary().taxableValue;
}

double PosProvider::cgstTotal() const {
    return gstSummary().cgstAmount;
}

double PosProvider::sgstTotal() const {
    return gstSummary().sgstAmount;
}

double PosProvider::igstTotal() const {
    return gstSummary().igstAmount;
}

double PosProvider::cessTotal() const {
    return gstSummary().cessAmount;
}

double PosProvider::roundOff() const {
    return gstSummary().roundOff;
}

double PosProvider::dueAmount() const {
    const double total = netTotal();
    if (_paymentMethod == kCredit)
        return total;
    const double due = GstCalculationService::round2(total - _paidAmount);
    return due > 0.001 ? due : 0.0;
}

int PosProvider::indexOfLine(const QString& productId, const QString& batchId) const {
    for (int i = 0; i < _cartItems.size(); ++i)
        if (_cartItems.at(i).productId() == productId && _cartItems.at(i).batchId() == batchId)
            return i;
    return -1;
}

bool PosProvider::addToCart(const Product& product, const ProductBatch& batch) {
    if (batch.currentStock <= 0)
        return false;
    const int index = indexOfLine(product.id.value_or(QString()), batch.id.value_or(QString()));
    if (index >= 0)
        _cartItems[index].quantity += 1;
    else
        _cartItems.append(PosCartItem{product, batch, 1});
    recalculatePaidAmount();
    emit changed();
    return true;
}

void PosProvider::updateQuantity(const QString& productId, const QString& batchId, int delta) {
    const int index = indexOfLine(productId, batchId);
    if (index < 0)
        return;
    const int quantity = _cartItems.at(index).quantity + delta;
    if (quantity < 1)
        _cartItems.removeAt(index);
    else
        _cartItems[index].quantity = quantity;
    recalculatePaidAmount();
    emit changed();
}

void PosProvider::removeFromCart(const QString& productId, const QString& batchId) {
    _cartItems.removeIf(
        [&](const PosCartItem& item) { return item.productId() == productId && item.batchId() == batchId; });
    recalculatePaidAmount();
    emit changed();
}

void PosProvider::switchItemBatch(const Product& product, const QString& currentBatchId,
                                  const ProductBatch& newBatch) {
    const QString productId = product.id.value_or(QString());
    const int index = indexOfLine(productId, currentBatchId);
    if (index < 0)
        return;
    const int quantity = _cartItems.takeAt(index).quantity;
    const int existing = indexOfLine(productId, newBatch.id.value_or(QString()));
    if (existing >= 0)
        _cartItems[existing].quantity += quantity;
    else
        _cartItems.insert(index, PosCartItem{product, newBatch, quantity});
    recalculatePaidAmount();
    emit changed();
}

void PosProvider::resetBill() {
    _cartItems.clear();
    _selectedCustomer.reset();
    _discount = 0;
    _paidAmount = 0;
    _isPartialPayment = false;
    _paymentMethod = QStringLiteral("cash");
    _error.reset();
}

void PosProvider::clearCart() {
    resetBill();
    emit changed();
}

void PosProvider::dropBusinessData() {
    resetBill();
    _heldSales.clear();
    emit changed();
}

void PosProvider::setSelectedCustomer(const std::optional<Customer>& customer) {
    _selectedCustomer = customer;
    recalculatePaidAmount();
    emit changed();
}

void PosProvider::setPaymentMethod(const QString& method) {
    _paymentMethod = method;
    recalculatePaidAmount();
    emit changed();
}

void PosProvider::setDiscount(double amount) {
    _discount = std::max(amount, 0.0);
    recalculatePaidAmount();
    emit changed();
}

void PosProvider::setPaidAmount(double amount) {
    _paidAmount = std::max(amount, 0.0);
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
    if (_cartItems.isEmpty() || _isSubmitting)
        return false;
    _heldSales.append(HeldSale{_cartItems, _selectedCustomer, _paymentMethod, _discount,
                               QStringLiteral("Held #%1").arg(_heldSales.size() + 1)});
    clearCart();
    return true;
}

bool PosProvider::resumeHeldSale(int index) {
    if (index < 0 || index >= _heldSales.size())
        return false;
    HeldSale held = _heldSales.takeAt(index);
    _cartItems = std::move(held.lines);
    _selectedCustomer = std::move(held.customer);
    _paymentMethod = held.paymentMethod;
    _discount = held.discount;
    recalculatePaidAmount();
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
    const auto refuse = [this](const QString& text) {
        _error = text;
        emit changed();
        return std::nullopt;
    };

    QList<PosCartItem> lines;
    for (const PosCartItem& item : std::as_const(_cartItems))
        if (item.quantity > 0)
            lines.append(item);
    if (lines.isEmpty())
        return refuse(PosRepository::noItemsMessage);

    // The same due the panel shows, so the screen and the checkout agree on whether a customer is needed.
    const double total = netTotal();
    const double due = dueAmount();
    const std::optional<QString> customerId =
        _selectedCustomer && _selectedCustomer->id && !_selectedCustomer->id->trimmed().isEmpty()
            ? _selectedCustomer->id
            : std::nullopt;
    if (due > 0.001 && !customerId)
        return refuse(customerRequiredError);
    if (_paidAmount > total + 0.01)
        return refuse(paidAboveTotalError);

    _isSubmitting = true;
    _error.reset();
    emit changed();

    try {
        Sale sale = _repository.submitSale(lines, currencyCode, currencySymbol, customerId, _paymentMethod,
                                           _discount, _paidAmount);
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
    _isSubmitting = false;
    emit changed();
    return std::nullopt;
}
