#pragma once

#include "core/enums/supply_type.h"
#include "core/models/purchase.h"
#include "features/purchase/data/purchase_with_details.h"

#include <QList>
#include <QString>

#include <optional>

class QDate;
class SqlConnection;
struct NewPurchase;

// The SQL of purchase bills. Recording a bill is the way bought stock enters the shop: one
// transaction writes the header, per line the receiving batch, the line with its input tax credit
// and the stock movement, then the GST document and the ledger rows, each followed by its outbox row.
// Bills are only created, never edited here; the dues settlement later changes paid and due.
class PurchaseRepository {
public:
    // Returns the header as written. A refusal (no or unknown supplier, unknown product, a line without
    // quantity or at a negative cost, a chosen batch that is gone or belongs to another product, a bill
    // number already used) throws PurchaseError; any other failure throws SqlError. Either way nothing
    // is written.
    Purchase createPurchase(const NewPurchase& input) const;
    // Live bills, newest first; a blank search or a status of "" or "all" narrows nothing. The search
    // looks into the bill number and the supplier's name on the bill and in the supplier master.
    QList<PurchaseWithDetails> getPurchases(const QString& searchText, const QString& statusFilter) const;

    // The state the shop buys into: the active GST registration's, "10" when there is none.
    static QString businessStateCode();
    // How a bill is taxed, as createPurchase decides it: a supplier without a state buys locally.
    static SupplyType supplyTypeFor(const std::optional<QString>& supplierStateCode,
                                    const QString& businessStateCode);
};
