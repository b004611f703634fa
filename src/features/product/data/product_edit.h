#pragma once

#include "features/product/data/product_fields.h"

// What the product form gives to edit a product. The prices and rates also go to the product's
// primary batches; stock, batch number and expiry are never edited this way.
struct ProductEdit : ProductFields {
    QString productId;
};
