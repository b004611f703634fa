#pragma once

#include "core/enums/discount_type.h"
#include "core/enums/tax_category.h"

#include <QString>

#include <optional>

class RowMap;

// One row of `sale_items`: a sold line with its tax.
struct SaleItem {
    std::optional<QString> id{};
    QString productId{};
    QString batchId{};
    double quantity = 0;
    double unitPrice = 0;
    double subtotal = 0;
    std::optional<QString> hsnCode{};
    TaxCategory taxCategory{};
    DiscountType discountType{};
    double discountValue = 0;
    double discountAmount = 0;
    // The subtotal when the row has no taxable_value.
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
    // When the row has none: taxable value plus tax.
    double totalAmount = 0;

    // Throws RowTypeError when a column holds the wrong storage class.
    static SaleItem fromMap(const RowMap& row);
};
