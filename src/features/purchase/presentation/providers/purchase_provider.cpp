/*
 * Keeps the listed bills twice, as a plain list for the figures and as rows in the table model,
 * and replaces both together on a load or a clear. The search and the status filter are applied by
 * the repository's query, so a changed filter means a new load.
 */
#include "features/purchase/presentation/providers/purchase_provider.h"

#include "features/purchase/data/new_purchase.h"

#include <algorithm>

PurchaseProvider::PurchaseProvider(QObject* parent)
    : ListStateHolder(BusinessDataHub::ReloadOrder::Purchases, parent) {
    loadPurchases();
}

int PurchaseProvider::countWithStatus(const QString& status) const {
    return static_cast<int>(
        std::count_if(_purchases.begin(), _purchases.end(),
                      [&](const PurchaseWithDetails& p) { return p.purchase.status == status; }));
}

int PurchaseProvider::pendingPurchasesCount() const {
    return countWithStatus(QStringLiteral("pending"));
}

int PurchaseProvider::completedPurchasesCount() const {
    return countWithStatus(QStringLiteral("completed"));
}

double PurchaseProvider::totalPurchasesAmount() const {
    double total = 0;
    for (const PurchaseWithDetails& p : _purchases)
        total += p.purchase.totalAmount;
    return total;
}

void PurchaseProvider::loadPurchases() {
    // If the query throws, neither the list nor the model is touched, so the two still match.
    runLoad(QStringLiteral("Failed to load purchases: "), [this] {
        _purchases = _repository.getPurchases(searchQuery(), _statusFilter);
        _tableModel.setRows(_purchases);
    });
}

void PurchaseProvider::clearItems() {
    _purchases.clear();
    _tableModel.setRows({});
}

// Announced only after a successful write; if createPurchase() throws, the result stays empty.
std::optional<Purchase> PurchaseProvider::addPurchase(const NewPurchase& input) {
    std::optional<Purchase> recorded;
    if (runWrite(QStringLiteral("Failed to record purchase: "),
                 [&] { recorded = _repository.createPurchase(input); }))
        BusinessDataHub::instance().announceBillWritten();
    return recorded;
}

// An unchanged status is not skipped: setting it again reloads.
void PurchaseProvider::setStatusFilter(const QString& status) {
    _statusFilter = status;
    loadPurchases();
}
