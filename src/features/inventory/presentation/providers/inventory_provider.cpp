#include "features/inventory/presentation/providers/inventory_provider.h"

#include "core/providers/business_data_hub.h"
#include "features/product/data/catalogue_error.h"

#include <exception>

InventoryProvider::InventoryProvider(QObject* parent) : QObject(parent) {
    BusinessDataHub::instance().registerHolder(
        BusinessDataHub::ReloadOrder::InventoryMovements, this, [this] { loadMovements(); },
        [this] { clear(); });
    loadMovements();
}

void InventoryProvider::loadMovements() {
    _isLoading = true;
    _error.reset();
    emit changed();
    try {
        _movements = _repository.getMovements(_searchQuery, _typeFilter);
    } catch (const std::exception& e) {
        _error = QStringLiteral("Failed to load stock movements: ") + QString::fromUtf8(e.what());
    }
    _isLoading = false;
    emit changed();
}

void InventoryProvider::setSearchQuery(const QString& query) {
    _searchQuery = query;
    loadMovements();
}

void InventoryProvider::setTypeFilter(const QString& filter) {
    _typeFilter = filter;
    loadMovements();
}

bool InventoryProvider::submitAdjustment(const StockAdjustment& adjustment) {
    try {
        _repository.recordAdjustment(adjustment);
    } catch (const CatalogueError& e) {
        // The store's own refusals read as exceptions raised by it; database failures carry their text.
        _error = QStringLiteral("Stock adjustment failed: Exception: ") + e.message();
        emit changed();
        return false;
    } catch (const std::exception& e) {
        _error = QStringLiteral("Stock adjustment failed: ") + QString::fromUtf8(e.what());
        emit changed();
        return false;
    }
    loadMovements();
    return true;
}

double InventoryProvider::totalInwardQty() const {
    double total = 0;
    for (const auto& item : _movements) {
        const InventoryMovement& m = item.movement;
        if (m.adjustmentDirection == QStringLiteral("in") || m.type == QStringLiteral("purchase") ||
            m.type == QStringLiteral("sales_return"))
            total += m.quantity;
    }
    return total;
}

double InventoryProvider::totalOutwardQty() const {
    double total = 0;
    for (const auto& item : _movements) {
        const InventoryMovement& m = item.movement;
        if (m.adjustmentDirection == QStringLiteral("out") || m.type == QStringLiteral("sale"))
            total += m.quantity;
    }
    return total;
}

int InventoryProvider::totalAdjustmentsCount() const {
    int count = 0;
    for (const auto& item : _movements)
        if (item.movement.type == QStringLiteral("adjustment"))
            ++count;
    return count;
}

// Another business's movements must never show, so the list goes before the new file is read.
void InventoryProvider::clear() {
    _movements.clear();
    _error.reset();
    emit changed();
}
