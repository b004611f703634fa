#pragma once

#include "core/enums/supply_type.h"
#include "core/models/product.h"
#include "core/models/product_batch.h"
#include "core/services/gst_line_calculation_result.h"

// One line of the bill being built: a product sold from one of its batches. Lines carry no discount
// of their own; the batch's selling price is the tax-exclusive unit price.
struct PosCartItem {
    Product product;
    ProductBatch batch;
    // Whole units; at least 1 while the line is in the cart.
    int quantity = 1;

    GstLineCalculationResult calculateGst(SupplyType supplyType = SupplyType::intraState) const;
    // The line total with tax at the intra-state split; the cart rows and held bills show it.
    double itemTotal() const;

    QString productId() const;
    QString batchId() const;
};
