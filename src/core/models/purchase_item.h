#pragma once

#include <QString>

#include <optional>

class RowMap;

// One row of `purchase_items`: a bought line.
struct PurchaseItem {
    QString productId{};
    QString batchId{};
    double quantity = 0;
    double unitPrice = 0;
    double subtotal = 0;
    double discountAmount = 0;
    // CGST, SGST, IGST and cess when the row holds no tax_amount.
    double taxAmount = 0;
    // When the row has none: taxable value plus tax.
    double totalAmount = 0;

    // Throws RowTypeError when a column holds the wrong storage class.
    static PurchaseItem fromMap(const RowMap& row);
};
