/*
 * Reads the movement log on the database worker, keeps the result and derives the summary figures
 * from it. Each load takes the current search text and type filter, replaces the list and then
 * resets the model that the table and the cards share. The list and the model have to change
 * together, since the totals are summed from one and the rows are drawn from the other.
 */
#include "features/inventory/presentation/providers/inventory_provider.h"

#include "core/database/database_worker.h"

#include <tuple>
#include <utility>

InventoryProvider::InventoryProvider(QObject* parent)
    : ListStateHolder(BusinessDataHub::ReloadOrder::InventoryMovements, parent) {
    // A bill moves stock in or out.
    BusinessDataHub::instance().followBills(this);
    loadMovements();
}

void InventoryProvider::loadMovements() {
    // The search and the filter are copied into the read, which also makes its own repository, so
    // the worker touches no member that may change meanwhile.
    runRead(
        QStringLiteral("Failed to load stock movements: "),
        [search = searchQuery(), filter = _typeFilter] {
            return InventoryRepository().getMovements(search, filter);
        },
        [this](QList<InventoryMovementWithDetails>& movements) {
            // The swap leaves the previous list in the caller's argument, so it is not freed here.
            std::swap(_movements, movements);
            _model.setMovements(_movements);
            return std::optional<QString>();
        });
}

void InventoryProvider::clearItems() {
    QList<InventoryMovementWithDetails> held = std::exchange(_movements, {});
    _model.setMovements(_movements);
    // Freed on the worker once the model lets go of them, as a load's list before is.
    DatabaseWorker::instance().discard(std::move(held));
}

void InventoryProvider::setTypeFilter(const QString& filter) {
    _typeFilter = filter;
    loadMovements();
}

bool InventoryProvider::submitAdjustment(const StockAdjustment& adjustment) {
    return runWrite(QStringLiteral("Stock adjustment failed: "),
                    [&] { _repository.recordAdjustment(adjustment); });
}

// The tests form one condition, so a movement that meets two of them is added once: a purchase of
// 10 and an adjustment "in" of 2.5 give 12.5.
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

// A movement with no direction and a type named in neither total counts in neither, so the two
// need not cover the whole list.
double InventoryProvider::totalOutwardQty() const {
    double total = 0;
    for (const auto& item : _movements) {
        const InventoryMovement& m = item.movement;
        if (m.adjustmentDirection == QStringLiteral("out") || m.type == QStringLiteral("sale"))
            total += m.quantity;
    }
    return total;
}

// Counts movements, not quantities, whichever way they went.
int InventoryProvider::totalAdjustmentsCount() const {
    int count = 0;
    for (const auto& item : _movements)
        if (item.movement.type == QStringLiteral("adjustment"))
            ++count;
    return count;
}
