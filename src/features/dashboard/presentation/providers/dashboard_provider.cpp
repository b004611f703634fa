/*
 * Keeps the dashboard figures current and tells listeners through changed(). Construction gives
 * the business hub a reload and a clear callback, follows bills, then starts the first read. Each
 * refresh signals twice: when loading begins and when its answer arrives.
 */
#include "features/dashboard/presentation/providers/dashboard_provider.h"

#include "core/providers/business_data_hub.h"
#include "features/dashboard/data/dashboard_repository.h"

DashboardProvider::DashboardProvider(QObject* parent) : QObject(parent) {
    BusinessDataHub::instance().registerHolder(
        BusinessDataHub::ReloadOrder::Dashboard, this, [this] { refreshMetrics(); },
        [this] {
            // A read still running belongs to the business before.
            _read.drop();
            // The dropped read will not deliver its answer, so the loading flag has to be lowered
            // here.
            _isLoading = false;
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
    _read.start(
        this, [] { return DashboardRepository().getDashboardMetrics(); },
        [this](DatabaseWorker::Answer<DashboardMetrics> answer) {
            // Exactly one of the two is written, so old figures can stand beside an error text.
            if (answer.value)
                _metrics = std::move(answer.value);
            else
                _errorMessage = QStringLiteral("Failed to load dashboard analytics: ") + answer.error;
            _isLoading = false;
            emit changed();
        });
}
