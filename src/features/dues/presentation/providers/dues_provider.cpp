#include "features/dues/presentation/providers/dues_provider.h"

#include "core/providers/business_data_hub.h"

#include <exception>

DuesProvider::DuesProvider(QObject* parent) : QObject(parent) {
    // Not reloaded after a pull, but another business's dues must never show.
    BusinessDataHub::instance().registerHolder(
        BusinessDataHub::ReloadOrder::BusinessChangeOnly, this, [this] { loadDues(); }, [this] { clear(); });
    loadDues();
}

void DuesProvider::loadDues() {
    _isLoading = true;
    _error.reset();
    emit changed();
    try {
        // All three first, so a failure leaves the lists and the figures of the same earlier load.
        QList<CustomerDueItem> customers = _repository.getCustomerDues(_searchQuery);
        QList<SupplierDueItem> suppliers = _repository.getSupplierDues(_searchQuery);
        const DuesKpiSummary figures = _repository.getDuesKpiSummary();
        _customerDues = std::move(customers);
        _supplierDues = std::move(suppliers);
        _kpiSummary = figures;
    } catch (const std::exception& e) {
        _error = QStringLiteral("Failed to load dues: ") + QString::fromUtf8(e.what());
    }
    _isLoading = false;
    emit changed();
}

void DuesProvider::setSearchQuery(const QString& query) {
    _searchQuery = query;
    loadDues();
}

template <typename Settle> bool DuesProvider::settle(const QString& failurePrefix, Settle&& body) {
    try {
        body();
    } catch (const std::exception& e) {
        _error = failurePrefix + QString::fromUtf8(e.what());
        emit changed();
        return false;
    }
    loadDues();
    return true;
}

bool DuesProvider::collectCustomerPayment(const QString& saleId, double amount, const QString& paymentMethod,
                                          const std::optional<QString>& note) {
    return settle(QStringLiteral("Failed to record customer settlement: "),
                  [&] { _repository.recordCustomerDuePayment(saleId, amount, paymentMethod, note); });
}

bool DuesProvider::paySupplierDue(const QString& purchaseId, double amount, const QString& paymentMethod,
                                  const std::optional<QString>& note) {
    return settle(QStringLiteral("Failed to record supplier payment: "),
                  [&] { _repository.recordSupplierDuePayment(purchaseId, amount, paymentMethod, note); });
}

void DuesProvider::clear() {
    _customerDues.clear();
    _supplierDues.clear();
    _kpiSummary = DuesKpiSummary{};
    _error.reset();
    emit changed();
}
