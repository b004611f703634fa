#pragma once

#include "core/models/purchase_item.h"

#include <QString>

// One listed line of a bill with the names the purchases screen shows in place of its ids.
struct PurchaseItemWithProduct {
    PurchaseItem item;
    // "Unknown Product" when the product row is not in the file.
    QString productName;
    // "Unknown Batch" when the batch row is not in the file.
    QString batchNumber;
};
