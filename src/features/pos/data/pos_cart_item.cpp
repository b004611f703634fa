/*
 * Prices a cart line by passing its quantity, batch price and product rates to
 * GstCalculationService, and gives its ids as plain text.
 */
#include "features/pos/data/pos_cart_item.h"

#include "core/services/gst_calculation_service.h"

GstLineCalculationResult PosCartItem::calculateGst(SupplyType supplyType) const {
    return GstCalculationService::calculateLineItem(static_cast<double>(quantity), batch.sellingPrice,
                                                    product.gstRate, product.cessRate, supplyType,
                                                    product.taxCategory);
}

double PosCartItem::itemTotal() const {
    return calculateGst().totalAmount;
}

// A product without an id gives an empty string, as a batch does in batchId().
QString PosCartItem::productId() const {
    return product.id.value_or(QString());
}

QString PosCartItem::batchId() const {
    return batch.id.value_or(QString());
}
