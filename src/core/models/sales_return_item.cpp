/*
 * Builds a SalesReturnItem from a stored row, keeping four values and type-checking the tax, cost
 * and discount columns it drops.
 */
#include "core/models/sales_return_item.h"

#include "core/models/row_reader.h"

SalesReturnItem SalesReturnItem::fromMap(const RowMap& row) {
    const RowReader r(row);
    r.checkText({"hsn_code", "tax_category", "discount_type"});
    r.checkNumbers({"taxable_value", "gst_rate", "cgst_rate", "sgst_rate", "igst_rate", "cess_rate",
                    "cgst_amount", "sgst_amount", "igst_amount", "cess_amount", "tax_amount", "total_amount",
                    "cost_price", "discount_value", "discount_amount"});
    r.checkIntegers({"created_at", "updated_at", "deleted_at"});
    // A missing condition reads as "good", while an empty text is a value and is kept as it is.
    return SalesReturnItem{
        .quantity = r.numberOr("quantity", 0),
        .unitPrice = r.numberOr("unit_price", 0),
        .subtotal = r.numberOr("subtotal", 0),
        .condition = r.textOr("condition", QStringLiteral("good")),
    };
}
