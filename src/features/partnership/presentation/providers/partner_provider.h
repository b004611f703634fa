#pragma once

#include "core/providers/list_state_holder.h"
#include "features/partnership/data/partner_business.h"
#include "features/partnership/data/partner_repository.h"
#include "features/partnership/data/partner_transfer.h"
#include "features/partnership/presentation/models/partner_transfer_model.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <functional>

#include <optional>

// The partner transfers of the own business for the partnerships screens and the sidebar's badge:
// the transfers sent and received under one status filter, the count of received transfers still
// waiting for an answer, the partner search and the three transfer actions. The other business only
// learns of an action through the sync, so each successful action starts a push at once rather than
// leaving its rows for the scheduler. Nothing here throws: a failure becomes the error text.
class PartnerProvider : public ListStateHolder {
    Q_OBJECT

public:
    // Loads at once; reloaded after a pull, dropped when the business changes.
    explicit PartnerProvider(QObject* parent = nullptr);

    const QList<PartnerTransfer>& outgoingTransfers() const { return _outgoingTransfers; }
    const QList<PartnerTransfer>& incomingTransfers() const { return _incomingTransfers; }
    // Received transfers waiting for an answer, whatever the filter.
    int pendingAlertsCount() const { return _pendingAlertsCount; }
    // "all", "pending", "accepted" or "rejected"; applies to both lists.
    const QString& statusFilter() const { return _statusFilter; }
    // The two lists as item models, reset after every load that replaced them.
    PartnerTransferModel* incomingModel() { return &_incomingModel; }
    PartnerTransferModel* outgoingModel() { return &_outgoingModel; }

    void setStatusFilter(const QString& filter);
    // Both lists and the count together; a failure keeps all three as they were.
    void loadAll();
    QCoro::Task<QList<PartnerBusiness>> searchPartners(QString query);

    // True when the action was written (the lists are then reloaded, even if that reload fails, and a
    // push is started); false with the refusal's sentence in error() otherwise, with nothing reloaded
    // or pushed.
    bool sendTransfer(qint64 receiverBusinessId, const QString& receiverBusinessName,
                      const std::optional<QString>& receiverBusinessPhone, const QString& sourceBatchId,
                      double quantity, std::optional<double> transferCostPrice,
                      std::optional<double> suggestedSellingPrice, const std::optional<QString>& notes);
    bool acceptTransfer(const QString& transferId, double costPrice, double sellingPrice);
    // The product a transfer of `sku` would add its stock to (PartnerRepository::productHoldingSku);
    // none when no product holds the SKU, or when the file cannot be read (logged).
    std::optional<Product> productHoldingSku(const QString& sku) const;
    bool rejectTransfer(const QString& transferId, const std::optional<QString>& reason);

private:
    void reload() override { loadAll(); }
    void clearItems() override;
    // runWrite without the "Exception: " a store's refusal reads with elsewhere.
    bool runAction(const std::function<void()>& action);
    // The push that lets the partner see `action` ("initiate", "accept", "reject") at its next pull;
    // not awaited, and rows it does not deliver wait in the outbox for the next push.
    static void startPush(const QString& action);

    PartnerRepository _repository;
    QList<PartnerTransfer> _outgoingTransfers;
    QList<PartnerTransfer> _incomingTransfers;
    int _pendingAlertsCount = 0;
    QString _statusFilter = QStringLiteral("all");
    PartnerTransferModel _incomingModel{PartnerTransferModel::Side::incoming};
    PartnerTransferModel _outgoingModel{PartnerTransferModel::Side::outgoing};
};
