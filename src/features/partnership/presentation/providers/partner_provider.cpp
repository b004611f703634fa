/*
 * Keeps the transfers sent and received, with the pending count, in memory beside two item models,
 * and turns each transfer action into a repository write followed by a sync push. Loads go through
 * the inherited runLoad and actions through the inherited runWrite. The three actions share one
 * path: runAction does the write and reports whether it succeeded, and a push starts after a true
 * result only. That push is a detached coroutine whose failures go to the debug log, so it cannot
 * change what the action returned.
 */
#include "features/partnership/presentation/providers/partner_provider.h"

#include "core/database/store_refusal.h"
#include "core/services/auth_service.h"
#include "features/partnership/data/partner_transfer_error.h"
#include "features/sync/services/sync_service.h"

#include <QDebug>

#include <exception>

namespace {
// The action is taken by value so that the coroutine frame owns it. Standard exceptions are caught
// in here because nobody awaits the task that would otherwise carry them.
QCoro::Task<> pushAfter(QString action) {
    const QString prefix =
        QStringLiteral("Background sync push after ") + action + QStringLiteral(" transfer: ");
    try {
        QCoro::Task<SyncResult> push = SyncService::instance().pushToCloud();
        const SyncResult result = co_await push;
        // Signed out, the rows simply wait in the outbox: nothing worth a line.
        if (!result.success && AuthService::instance().isAuthenticated())
            qDebug().noquote() << prefix + result.message;
    } catch (const std::exception& error) {
        qDebug().noquote() << prefix + QString::fromUtf8(error.what());
    }
}
} // namespace

PartnerProvider::PartnerProvider(QObject* parent)
    : ListStateHolder(BusinessDataHub::ReloadOrder::PartnerTransfers, parent) {
    loadAll();
}

void PartnerProvider::setStatusFilter(const QString& filter) {
    // Set before the load, which reads the member; a failed load does not put the earlier filter
    // back.
    _statusFilter = filter;
    loadAll();
}

void PartnerProvider::loadAll() {
    runLoad(QStringLiteral("Failed to load partner transfers: "), [this] {
        const std::optional<QString> filter =
            _statusFilter == QLatin1String("all") ? std::nullopt : std::optional<QString>(_statusFilter);
        // All three first, so a failure leaves the lists and the count of the same earlier load.
        QList<PartnerTransfer> outgoing = _repository.getOutgoingTransfers(filter);
        QList<PartnerTransfer> incoming = _repository.getIncomingTransfers(filter);
        const int pending = _repository.getAlertsCount();
        // The reads that can fail are done by now. A throw above leaves the models, like the
        // lists, on their earlier rows.
        _outgoingTransfers = std::move(outgoing);
        _incomingTransfers = std::move(incoming);
        _pendingAlertsCount = pending;
        _outgoingModel.setRows(_outgoingTransfers);
        _incomingModel.setRows(_incomingTransfers);
    });
}

QCoro::Task<QList<PartnerBusiness>> PartnerProvider::searchPartners(QString query) {
    return _repository.searchPartners(std::move(query));
}

bool PartnerProvider::sendTransfer(qint64 receiverBusinessId, const QString& receiverBusinessName,
                                   const std::optional<QString>& receiverBusinessPhone,
                                   const QString& sourceBatchId, double quantity,
                                   std::optional<double> transferCostPrice,
                                   std::optional<double> suggestedSellingPrice,
                                   const std::optional<QString>& notes) {
    const bool sent = runAction([&] {
        _repository.initiateTransfer(receiverBusinessId, receiverBusinessName, receiverBusinessPhone,
                                     sourceBatchId, quantity, transferCostPrice, suggestedSellingPrice,
                                     notes);
    });
    if (sent)
        startPush(QStringLiteral("initiate"));
    return sent;
}

bool PartnerProvider::acceptTransfer(const QString& transferId, double costPrice, double sellingPrice) {
    const bool accepted = runAction([&] { _repository.acceptTransfer(transferId, costPrice, sellingPrice); });
    if (accepted)
        startPush(QStringLiteral("accept"));
    return accepted;
}

std::optional<Product> PartnerProvider::productHoldingSku(const QString& sku) const {
    try {
        return _repository.productHoldingSku(sku);
    } catch (const std::exception& error) {
        // The caller gets the same empty result as for a SKU nobody holds, so the log is the one
        // place that tells the two apart.
        qWarning().noquote() << "PartnerProvider: cannot look up SKU" << sku << ":" << error.what();
        return std::nullopt;
    }
}

bool PartnerProvider::rejectTransfer(const QString& transferId, const std::optional<QString>& reason) {
    const bool rejected = runAction([&] { _repository.rejectTransfer(transferId, reason); });
    if (rejected)
        startPush(QStringLiteral("reject"));
    return rejected;
}

// A StoreRefusal is thrown again as a PartnerTransferError carrying just its message; other
// exceptions pass through to runWrite unchanged.
bool PartnerProvider::runAction(const std::function<void()>& action) {
    return runWrite(QString(), [&] {
        try {
            action();
        } catch (const StoreRefusal& refusal) {
            // A transfer's refusals read as the sentences they are, a field check's too.
            throw PartnerTransferError(refusal.message());
        }
    });
}

void PartnerProvider::startPush(const QString& action) {
    // Started without waiting: the task runs to completion on its own.
    [[maybe_unused]] auto push = pushAfter(action);
}

// The status filter is kept, so the next load still applies it. Lists, count and models are
// emptied together, so none of them goes on showing the dropped rows.
void PartnerProvider::clearItems() {
    _outgoingTransfers.clear();
    _incomingTransfers.clear();
    _pendingAlertsCount = 0;
    _outgoingModel.setRows({});
    _incomingModel.setRows({});
}
