#include "features/purchase/presentation/providers/purchase_provider.h"

#include "core/providers/business_data_hub.h"
#include "features/purchase/data/new_purchase.h"
#include "features/purchase/data/purchase_error.h"

#include <algorithm>
#include <exception>

PurchaseProvider::PurchaseProvider(QObject* parent) : QObject(parent) {
    BusinessDataHub::instance().registerHolder(
        BusinessDataHub::ReloadOrder::Purchases, this, [this] { loadPurchases(); }, [this] { clear(); });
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
    _isLoading = true;
    _error.reset();
    emit changed();
    try {
        _purchases = _repository.getPurchases(_searchQuery, _statusFilter);
    } catch (const std::exception& e) {
        _error = QStringLiteral("Failed to load purchases: ") + QString::fromUtf8(e.what());
    }
    _isLoading = false;
    emit changed();
}

std::optional<Purchase> PurchaseProvider::addPurchase(const NewPurchase& input) {
    static const QString prefix = QStringLiteral("Failed to record purchase: ");
    std::optional<Purchase> recorded;
    try {
        recorded = _repository.createPurchase(input);
    } catch (const PurchaseError& e) {
        _error = prefix + QStringLiteral("Exception: ") + e.message();
    } catch (const std::exception& e) {
        _error = prefix + QString::fromUtf8(e.what());
    }
    if (!recorded) {
        emit changed();
        return std::nullopt;
    }
    loadPurchases();
    return recorded;
}

void PurchaseProvider::setSearchQuery(const QString& query) {
    _searchQuery = query;
    loadPurchases();
}

void PurchaseProvider::setStatusFilter(const QString& status) {
    _statusFilter = status;
    loadPurchases();
}

// Another business's bills must never show, so the list goes before the new file is read.
void PurchaseProvider::clear() {
    _purchases.clear();
    _error.reset();
    emit changed();
}
