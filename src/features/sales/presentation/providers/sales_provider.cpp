#include "features/sales/presentation/providers/sales_provider.h"

#include "core/providers/business_data_hub.h"
#include "features/sales/data/sales_return_error.h"

#include <cmath>
#include <exception>

SalesProvider::SalesProvider(QObject* parent) : QObject(parent) {
    BusinessDataHub::instance().registerHolder(
        BusinessDataHub::ReloadOrder::Sales, this, [this] { loadSales(); }, [this] { clear(); });
    loadSales();
}

int SalesProvider::totalInvoicesCount() const {
    return static_cast<int>(_sales.size());
}

double SalesProvider::totalSalesRevenue() const {
    double total = 0.0;
    for (const SaleWithDetails& s : _sales)
        total += s.sale.totalAmount;
    return total;
}

double SalesProvider::totalCashRevenue() const {
    double total = 0.0;
    for (const SaleWithDetails& s : _sales)
        if (s.sale.paymentMethod == QStringLiteral("cash"))
            total += s.sale.totalAmount;
    return total;
}

double SalesProvider::totalOtherRevenue() const {
    double total = 0.0;
    for (const SaleWithDetails& s : _sales)
        if (s.sale.paymentMethod != QStringLiteral("cash"))
            total += s.sale.totalAmount;
    return total;
}

int SalesProvider::totalSalesReturnsCount() const {
    return static_cast<int>(_returns.size());
}

double SalesProvider::totalSalesReturnsAmount() const {
    double total = 0.0;
    for (const SalesReturnWithDetails& r : _returns)
        total += r.salesReturn.totalAmount;
    return total;
}

int SalesProvider::returnedUnits(bool good) const {
    int units = 0;
    for (const SalesReturnWithDetails& r : _returns)
        for (const SalesReturnItemWithProduct& line : r.items)
            if ((line.item.condition == QStringLiteral("good")) == good)
                units += static_cast<int>(std::trunc(line.item.quantity));
    return units;
}

int SalesProvider::totalRestockedItemsCount() const {
    return returnedUnits(true);
}

int SalesProvider::totalDamagedItemsCount() const {
    return returnedUnits(false);
}

void SalesProvider::loadSales() {
    _isLoading = true;
    _error.reset();
    emit changed();
    try {
        // One list at a time: a failure in the returns still shows the new sales.
        _sales = _repository.getSales(_paymentMethodFilter, _searchQuery);
        _returns = _repository.getSalesReturns(_searchQuery);
    } catch (const std::exception& e) {
        _error = QStringLiteral("Failed to load sales history: ") + QString::fromUtf8(e.what());
    }
    _isLoading = false;
    emit changed();
}

void SalesProvider::setSearchQuery(const QString& query) {
    _searchQuery = query;
    loadSales();
}

void SalesProvider::setPaymentMethodFilter(const QString& method) {
    _paymentMethodFilter = method;
    loadSales();
}

QMap<QString, double> SalesProvider::getReturnedQuantitiesForSale(const QString& saleId) const {
    return _repository.getReturnedQuantitiesForSale(saleId);
}

std::optional<SalesReturn> SalesProvider::submitReturn(const QList<SalesReturnDraftItem>& items,
                                                       const std::optional<QString>& remarks,
                                                       const QString& saleId) {
    static const QString prefix = QStringLiteral("Failed to process return: ");
    std::optional<SalesReturn> recorded;
    try {
        recorded = _repository.processSalesReturn(items, remarks, saleId);
    } catch (const SalesReturnError& e) {
        _error = prefix + QStringLiteral("Exception: ") + e.message();
    } catch (const std::exception& e) {
        _error = prefix + QString::fromUtf8(e.what());
    }
    if (!recorded) {
        emit changed();
        return std::nullopt;
    }
    loadSales();
    return recorded;
}

// Another business's sales must never show, so the lists go before the new file is read.
void SalesProvider::clear() {
    _sales.clear();
    _returns.clear();
    _error.reset();
    emit changed();
}
