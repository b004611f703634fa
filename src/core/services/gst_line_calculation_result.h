#pragma once

#include "core/enums/discount_type.h"

// The tax of one invoice or bill line, every amount already rounded to two decimals. The sale and
// purchase writers store these fields in the item columns of the same names.
struct GstLineCalculationResult {
    double subtotal = 0;
    // A line's share of the invoice discount (a fixed amount, value and amount alike); none, 0 and 0
    // on a bill without one.
    DiscountType discountType = DiscountType::none;
    double discountValue = 0;
    double discountAmount = 0;
    double taxableValue = 0;
    double gstRate = 0;
    double cgstRate = 0;
    double cgstAmount = 0;
    double sgstRate = 0;
    double sgstAmount = 0;
    double igstRate = 0;
    double igstAmount = 0;
    double cessRate = 0;
    double cessAmount = 0;
    double taxAmount = 0;
    double totalAmount = 0;
};
