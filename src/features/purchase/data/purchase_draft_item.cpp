/*
 * Works out one draft line's tax from its own quantity, cost and rates and its product's tax
 * category.
 */
#include "features/purchase/data/purchase_draft_item.h"

#include "core/services/gst_calculation_service.h"

GstLineCalculationResult PurchaseDraftItem::calculateGst(SupplyType supplyType) const {
    return GstCalculationService::calculateLineItem(quantity, unitCost, gstRate, cessRate, supplyType,
                                                    product.taxCategory);
}
