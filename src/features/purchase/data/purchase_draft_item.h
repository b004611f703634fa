#pragma once

#include "core/enums/discount_type.h"
#include "core/enums/itc_eligibility.h"
#include "core/enums/supply_type.h"
#include "core/models/product.h"
#include "core/models/product_batch.h"
#include "core/services/gst_line_calculation_result.h"

#include <QString>

#include <optional>

// One unsaved line of a purchase bill, as the entry form builds it.
struct PurchaseDraftItem {
    Product product;
    // The batch that receives the stock; none for a new batch.
    std::optional<ProductBatch> batch;
    bool isNewBatch = false;
    // The new batch's number, or the chosen batch's (it goes into the movement's remarks).
    QString batchNumber;
    // Given to the receiving batch only when above 0.
    double sellingPrice = 0;
    double quantity = 0;
    // Tax-exclusive cost of one unit.
    double unitCost = 0;
    double gstRate = 0;
    double cessRate = 0;
    // Bill lines carry no discount.
    DiscountType discountType = DiscountType::none;
    double discountValue = 0;
    ItcEligibility itcEligibility = ItcEligibility::eligible;

    // The line's tax under the product's tax category: a product that is not taxable carries none.
    GstLineCalculationResult calculateGst(SupplyType supplyType = SupplyType::intraState) const;
};
