/*
 * Scales a sold line's stored amounts by ratio(), so every figure of a draft credit note line
 * follows the share taken back.
 */
#include "features/sales/data/sales_return_draft_item.h"

#include "core/services/gst_calculation_service.h"

// Taking 1 of 3 units back gives 0.3333, so a taxable value of 100.00 becomes 33.33. The test also
// avoids dividing by 0.
double SalesReturnDraftItem::ratio() const {
    return saleItem.quantity > 0 ? quantity / saleItem.quantity : 0.0;
}

double SalesReturnDraftItem::taxableValue() const {
    if (!(saleItem.quantity > 0))
        return GstCalculationService::round2(saleItem.unitPrice * quantity);
    return GstCalculationService::round2(saleItem.taxableValue * ratio());
}

double SalesReturnDraftItem::cgstAmount() const {
    return GstCalculationService::round2(saleItem.cgstAmount * ratio());
}

double SalesReturnDraftItem::sgstAmount() const {
    return GstCalculationService::round2(saleItem.sgstAmount * ratio());
}

double SalesReturnDraftItem::igstAmount() const {
    return GstCalculationService::round2(saleItem.igstAmount * ratio());
}

double SalesReturnDraftItem::cessAmount() const {
    return GstCalculationService::round2(saleItem.cessAmount * ratio());
}

// Adds figures already rounded, so the total matches the four shown.
double SalesReturnDraftItem::taxAmount() const {
    return GstCalculationService::round2(cgstAmount() + sgstAmount() + igstAmount() + cessAmount());
}
