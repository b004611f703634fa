#pragma once

#include "core/models/sale_item.h"

#include <QString>

// One listed line of a sale with the names the history shows beside it.
struct SaleItemWithProduct {
    SaleItem item;
    QString productName;
    // "Primary" when the line names no batch or its batch row is gone.
    QString batchNum;
};
