#include "features/dashboard/presentation/providers/dashboard_provider.h"

#include "core/providers/business_data_hub.h"

#include <exception>

DashboardProvider::DashboardProvider(QObject* parent) : QObject(parent) {
    BusinessDataHub::instance().registerHolder(
        BusinessDataHub::ReloadOrder::Dashboard, this, [this] { refreshMetrics(); },
        [this] {
            _metrics.reset();
            _errorMessage.reset();
            emit changed();
        });
    // Today's sales, stock and dues all move with a bill.
    BusinessDataHub::instance().followBills(this);
    refreshMetrics();
}

void DashboardProvider::refreshMetrics() {
    _isLoading = true;
    _errorMessage.reset();
    emit changed();
    try {
        _metrics = _repository.getDashboardMetrics();
    } catch (const std::exception& e) {
        _errorMessage = QStringLiteral("Failed to load dashboard analytics: ") + QString::fromUtf8(e.what());
    }
    _isLoading = false;
    emit changed();
}
