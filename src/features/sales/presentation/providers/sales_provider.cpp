#include "features/sales/presentation/providers/sales_provider.h"

#include <cmath>
#include <exception>

SalesProvider::SalesProvider(QObject* parent) : ListStateHolder(BusinessDataHub::ReloadOrder::Sales, parent) {
    BusinessDataHub::instance().followBills(this);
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
    runLoad(QStringLiteral("Failed to load sales history: "), [this] {
        // One list at a time: a failure in the returns still shows the new sales.
        _sales = _repository.getSales(_paymentMethodFilter, searchQuery());
        _invoiceModel.setSales(_sales);
        _returns = _repository.getSalesReturns(searchQuery());
        _returnModel.setReturns(_returns);
    });
}

void SalesProvider::setPaymentMethodFilter(const QString& method) {
    _paymentMethodFilter = method;
    loadSales();
}

SalesProvider::ReturnedQuantities SalesProvider::getReturnedQuantitiesForSale(const QString& saleId) const {
    try {
        return {_repository.getReturnedQuantitiesForSale(saleId), std::nullopt};
    } catch (const std::exception& e) {
        return {{},
                QStringLiteral("Could not read the earlier returns of this invoice: ") +
                    QString::fromUtf8(e.what())};
    }
}

std::optional<SalesReturn> SalesProvider::submitReturn(const QList<SalesReturnDraftItem>& items,
                                                       const std::optional<QString>& remarks,
                                                       const QString& saleId) {
    std::optional<SalesReturn> recorded;
    runWrite(QStringLiteral("Failed to process return: "),
             [&] { recorded = _repository.processSalesReturn(items, remarks, saleId); });
    return recorded;
}

// Another business's sales must never show, so the lists go before the new file is read.
void SalesProvider::clearItems() {
    _sales.clear();
    _returns.clear();
    _invoiceModel.setSales(_sales);
    _returnModel.setReturns(_returns);
}
