#pragma once

#include "features/product/data/product_fields.h"

// What the product form gives to create a product together with its first batch.
struct NewProduct : ProductFields {
    // Becomes both the opening and the current stock of the first batch.
    double openingStock = 0;
    double reorderLevel = 0;
    QString batchNumber;
    std::optional<QString> expiryDate;
};
