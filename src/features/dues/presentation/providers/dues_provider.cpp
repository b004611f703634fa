#include "features/dues/presentation/providers/dues_provider.h"

#include <utility>

DuesProvider::DuesProvider(QObject* parent) : ListStateHolder(BusinessDataHub::ReloadOrder::Dues, parent) {
    // Every new sale or purchase bill may leave a due; a stale list would hide it.
    BusinessDataHub::instance().followBills(this);
    loadDues();
}

void DuesProvider::loadDues() {
    // On a busy shop's file the open bills take tens of milliseconds to read: the window stays free.
    runRead(
        QStringLiteral("Failed to load dues: "),
        [search = searchQuery()] {
            // All three first, so a failure leaves the lists and the figures of the same earlier load.
            const DuesRepository repository;
            return Loaded{repository.getCustomerDues(search), repository.getSupplierDues(search),
                          repository.getDuesKpiSummary()};
        },
        [this](Loaded& loaded) {
            std::swap(_customerDues, loaded.customers);
            std::swap(_supplierDues, loaded.suppliers);
            _kpiSummary = loaded.figures;
            _customerModel.setCustomerDues(_customerDues);
            _supplierModel.setSupplierDues(_supplierDues);
            return std::optional<QString>();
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
