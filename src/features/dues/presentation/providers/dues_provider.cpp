#include "features/dues/presentation/providers/dues_provider.h"

DuesProvider::DuesProvider(QObject* parent) : ListStateHolder(BusinessDataHub::ReloadOrder::Dues, parent) {
    // Every new sale or purchase bill may leave a due; a stale list would hide it.
    BusinessDataHub::instance().followBills(this);
    loadDues();
}

void DuesProvider::loadDues() {
    runLoad(QStringLiteral("Failed to load dues: "), [this] {
        // All three first, so a failure leaves the lists and the figures of the same earlier load.
        QList<CustomerDueItem> customers = _repository.getCustomerDues(searchQuery());
        QList<SupplierDueItem> suppliers = _repository.getSupplierDues(searchQuery());
        const DuesKpiSummary figures = _repository.getDuesKpiSummary();
        _customerDues = std::move(customers);
        _supplierDues = std::move(suppliers);
        _kpiSummary = figures;
        _customerModel.setCustomerDues(_customerDues);
        _supplierModel.setSupplierDues(_supplierDues);
    });
}

bool DuesProvider::collectCustomerPayment(const QString& saleId, double amount, const QString& paymentMethod,
                                          const std::optional<QString>& note) {
    return runWrite(QStringLiteral("Failed to record customer settlement: "),
                    [&] { _repository.recordCustomerDuePayment(saleId, amount, paymentMethod, note); });
}

bool DuesProvider::paySupplierDue(const QString& purchaseId, double amount, const QString& paymentMethod,
                                  const std::optional<QString>& note) {
    return runWrite(QStringLiteral("Failed to record supplier payment: "),
                    [&] { _repository.recordSupplierDuePayment(purchaseId, amount, paymentMethod, note); });
}

void DuesProvider::clearItems() {
    _customerDues.clear();
    _supplierDues.clear();
    _kpiSummary = DuesKpiSummary{};
    _customerModel.setCustomerDues({});
    _supplierModel.setSupplierDues({});
}
