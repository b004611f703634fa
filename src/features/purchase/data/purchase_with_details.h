#pragma once

#include "core/models/purchase.h"
#include "core/models/purchase_item.h"

#include <QList>
#include <QString>

// One listed bill: its header, the supplier's name as the bill shows it, and its live lines in the
// order they were written.
struct PurchaseWithDetails {
    Purchase purchase;
    QString supplierName;
    QList<PurchaseItem> items;
};
