#pragma once

#include "core/models/product.h"
#include "features/partnership/data/partner_business.h"
#include "features/partnership/data/partner_transfer.h"
#include "features/sync/services/sync_merge_engine.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

class RowMap;
class SqlConnection;

// Stock handed between partner businesses. The donor writes a pending row and takes the stock out of
// its batch at once; the receiver accepts (the stock arrives as a new batch) or rejects (the donor's
// next pull gives the stock back). Each write is one transaction with its outbox rows; a refusal
// throws PartnerTransferError before anything is written.
class PartnerRepository {
public:
    // Plugs the donor's restore into the sync merge.
    PartnerRepository();

    // Other businesses whose name or phone matches, as the cloud finds them. Never throws: no answer,
    // an answer other than 200 or a body that cannot be read gives an empty list.
    QCoro::Task<QList<PartnerBusiness>> searchPartners(QString query) const;

    QList<PartnerTransfer>
    getIncomingTransfers(const std::optional<QString>& statusFilter = std::nullopt) const;
    QList<PartnerTransfer>
    getOutgoingTransfers(const std::optional<QString>& statusFilter = std::nullopt) const;
    // Pending transfers received by the own business.
    int getAlertsCount() const;

    // The active session's business id as a cloud integer; none when absent or not a whole number.
    static std::optional<qint64> _currentBusinessId();

    PartnerTransfer initiateTransfer(qint64 receiverBusinessId, const QString& receiverBusinessName,
                                     const std::optional<QString>& receiverBusinessPhone,
                                     const QString& sourceBatchId, double quantity,
                                     std::optional<double> transferCostPrice = std::nullopt,
                                     std::optional<double> suggestedSellingPrice = std::nullopt,
                                     const std::optional<QString>& notes = std::nullopt) const;
    // Refuses, naming the field, a row whose quantity, rates, MRP, tax category or HSN code our own
    // product form could not write.
    PartnerTransfer acceptTransfer(const QString& transferId, double costPrice, double sellingPrice) const;
    // The product holding `sku`, the live one first: accepting a transfer of that SKU adds its stock to
    // it, under its own tax category, and makes it active again when it is deactivated. None when no
    // product holds the SKU.
    std::optional<Product> productHoldingSku(const QString& sku) const;
    PartnerTransfer rejectTransfer(const QString& transferId, const std::optional<QString>& reason) const;

    // Makes every pull use the donor-checked restore below; the entry point calls it at start-up so a
    // pull before the partner screen was ever opened is covered too.
    static void installSyncRestore();
    // Runs inside the pulled page's transaction for a transfer that came back rejected. Only the donor
    // acts, and only on its own records: the quantity and batch of its own stock-out movement for the
    // transfer, restored at most once.
    static void restoreRejectedTransfer(SqlConnection& transaction, const RowMap& transfer,
                                        const QString& transferId, SyncMergeEngine::TouchedBatches& touched);

private:
    QList<PartnerTransfer> transfers(const QString& idColumn,
                                     const std::optional<QString>& statusFilter) const;
    // The pending row that the own business, as its receiver, may answer.
    static RowMap answerableTransfer(SqlConnection& transaction, const QString& transferId);
    // The row of the product holding `sku` (unique over live and deactivated rows), the live one first;
    // empty when none does.
    static RowMap productWithSku(SqlConnection& db, const QString& sku);
};
