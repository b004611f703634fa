#pragma once

#include "core/models/sales_return_item.h"

#include <QString>

// One listed line of a credit note with the product's name and SKU and the batch's number.
struct SalesReturnItemWithProduct {
    SalesReturnItem item;
    QString productName;
    QString productSku;
    QString batchNum;
};
