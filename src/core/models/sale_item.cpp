/*
 * Builds a SaleItem from a stored row. Subtotal, taxable value and tax are worked out before the
 * item is built, because later fallbacks depend on them. The tax total has no field of its own in
 * the model and serves just to derive a missing line total.
 */
#include "core/models/sale_item.h"

#include "core/models/row_reader.h"

SaleItem SaleItem::fromMap(const RowMap& row) {
    const RowReader r(row);
    const double subtotal = r.numberOr("subtotal", 0);
    // Needs the subtotal read above as its fallback; a stored taxable_value of 0 is kept and does
    // not fall back.
    const double taxableValue = r.numberOr("taxable_value", subtotal);
    // Rows written before the tax total was stored carry only the four heads.
    const double tax = r.number("tax_amount")
                           .value_or(((r.numberOr("cgst_amount", 0) + r.numberOr("sgst_amount", 0)) +
                                      r.numberOr("igst_amount", 0)) +
                                     r.numberOr("cess_amount", 0));
    r.checkText({"inventory"});
    r.checkIntegers({"created_at", "updated_at", "deleted_at"});
    // A row with a subtotal of 100, heads of 2.5 and 2.5 and neither taxable_value, tax_amount nor
    // total_amount gets a taxable value of 100 and a total of 105.
    return SaleItem{
        .id = r.idText("id"),
        .productId = r.idText("product_id").value_or(QString()),
        .batchId = r.idText("batch_id").value_or(QString()),
        .quantity = r.numberOr("quantity", 0),
        .unitPrice = r.numberOr("unit_price", 0),
        .subtotal = r.numberOr("subtotal", 0),
        .hsnCode = r.text("hsn_code"),
        .taxCategory = TaxCategory::fromString(r.enumText("tax_category")),
        .discountType = DiscountType::fromString(r.enumText("discount_type")),
        .discountValue = r.numberOr("discount_value", 0),
        .discountAmount = r.numberOr("discount_amount", 0),
        .taxableValue = taxableValue,
        .gstRate = r.numberOr("gst_rate", 0),
        .cgstRate = r.numberOr("cgst_rate", 0),
        .cgstAmount = r.numberOr("cgst_amount", 0),
        .sgstRate = r.numberOr("sgst_rate", 0),
        .sgstAmount = r.numberOr("sgst_amount", 0),
        .igstRate = r.numberOr("igst_rate", 0),
        .igstAmount = r.numberOr("igst_amount", 0),
        .cessRate = r.numberOr("cess_rate", 0),
        .cessAmount = r.numberOr("cess_amount", 0),
        .totalAmount = r.number("total_amount").value_or(taxableValue + tax),
    };
}
