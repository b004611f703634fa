#pragma once

#include "core/models/inventory_movement.h"

#include <QMetaType>
#include <QString>

// One listed stock movement with what the screen shows beside it.
struct InventoryMovementWithDetails {
    InventoryMovement movement;
    // "Unknown Product" when the product has no name.
    QString productName;
    QString productSku;
    // "Primary" when the batch row is missing or has no number.
    QString batchNumber;
    // The movement's rowid, by which the log keeps its current line across a reload.
    qint64 rowid = 0;
};

Q_DECLARE_METATYPE(InventoryMovementWithDetails)
