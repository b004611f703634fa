/*
 * Builds a PurchaseItem from a stored row, working out the taxable value and the tax first because
 * the line total may have to be derived from both.
 */
#include "core/models/purchase_item.h"

#include "core/models/row_reader.h"

PurchaseItem PurchaseItem::fromMap(const RowMap& row) {
    const RowReader r(row);
    const double taxableValue = r.numberFirst("taxable_value", "subtotal").value_or(0);
    // The four heads are read even when tax_amount is present, since value_or evaluates its
    // argument first; a wrongly typed head therefore still throws.
    const double tax = r.number("tax_amount")
                           .value_or(((r.numberOr("cgst_amount", 0) + r.numberOr("sgst_amount", 0)) +
                                      r.numberOr("igst_amount", 0)) +
                                     r.numberOr("cess_amount", 0));
    r.checkText({"inventory", "hsn_code", "currency_code", "currency_symbol", "tax_category", "discount_type",
                 "itc_eligibility"});
    r.checkNumbers({"gst_rate", "discount_value", "discount_amount", "cgst_rate", "sgst_rate", "igst_rate",
                    "cess_rate", "itc_cgst_amount", "itc_sgst_amount", "itc_igst_amount", "itc_cess_amount"});
    r.checkIntegers({"created_at", "updated_at", "deleted_at"});
    // With no total_amount, a taxable value of 200 and heads of 9 and 9 give a tax of 18 and a
    // total of 218.
    return PurchaseItem{
        .productId = r.idText("product_id").value_or(QString()),
        .batchId = r.idText("batch_id").value_or(QString()),
        .quantity = r.numberOr("quantity", 0),
        .unitPrice = r.numberOr("unit_price", 0),
        .subtotal = r.numberOr("subtotal", 0),
        .discountAmount = r.numberOr("discount_amount", 0),
        .taxAmount = tax,
        .totalAmount = r.number("total_amount").value_or(taxableValue + tax),
    };
}
