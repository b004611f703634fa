#pragma once

#include "features/inventory/data/inventory_movement_with_details.h"

#include <QList>
#include <QString>

struct StockAdjustment;

// The SQL of the stock movement log and of the manual stock adjustment.
class InventoryRepository {
public:
    // Newest first. A type filter of "all" (or blank) lists every kind; the search looks into the
    // product's name and SKU, the batch number and the remarks. Movements whose product row is
    // missing are left out.
    QList<InventoryMovementWithDetails> getMovements(const QString& searchText,
                                                     const QString& typeFilter) const;
    // One transaction: the movement, the batch's new stock and both outbox rows. A missing batch or a
    // stock that would fall below zero is refused with a CatalogueError, and nothing is written.
    void recordAdjustment(const StockAdjustment& adjustment) const;
};
