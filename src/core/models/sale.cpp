/*
 * Builds a Sale from a stored row. Columns such as status and total_cost are checked although the
 * model has no field for them, and the kept columns are then read with their defaults. A wrong
 * type in either group throws, so the caller gets a complete Sale or none.
 */
#include "core/models/sale.h"

#include "core/models/row_reader.h"

Sale Sale::fromMap(const RowMap& row) {
    const RowReader r(row);
    r.checkText({"inventory", "payment_status", "currency_code", "status", "document_type", "discount_type"});
    r.checkNumbers({"paid_amount", "discount_value", "discount_amount", "total_cost"});
    r.checkIntegers({"include_tax", "created_at", "updated_at", "deleted_at"});
    // Missing party and place details stay empty, while missing amounts become 0. With no
    // paid_amount, the paid sum is the total less the due: 500 with 120 due gives 380, and a row
    // lacking due_amount as well counts as fully paid. A stored paid_amount of 0 is kept.
    return Sale{
        .id = r.idText("id"),
        .invoiceNumber = r.textOr("invoice_number", QString()),
        .saleDate = r.textOr("sale_date", QString()),
        .gstRegistrationId = r.idText("gst_registration_id"),
        .supplyType = SupplyType::fromString(r.enumText("supply_type")),
        .placeOfSupplyStateCode = r.text("place_of_supply_state_code"),
        .placeOfSupplyStateName = r.text("place_of_supply_state_name"),
        .customerGstin = r.text("customer_gstin"),
        .customerNameSnapshot = r.text("customer_name_snapshot"),
        .customerStateCode = r.text("customer_state_code"),
        .customerStateName = r.text("customer_state_name"),
        .reverseCharge = r.integerOr("reverse_charge", 0),
        .taxableAmount = r.numberFirst("taxable_amount", "base_amount").value_or(0),
        .cgstAmount = r.numberOr("cgst_amount", 0),
        .sgstAmount = r.numberOr("sgst_amount", 0),
        .igstAmount = r.numberOr("igst_amount", 0),
        .cessAmount = r.numberOr("cess_amount", 0),
        .roundOff = r.numberOr("round_off", 0),
        .discountAmount = r.numberOr("discount_amount", 0),
        .totalAmount = r.numberOr("total_amount", 0),
        .currencySymbol = r.text("currency_symbol"),
        .taxAmount = r.numberOr("tax_amount", 0),
        .paymentMethod = r.textOr("payment_method", QStringLiteral("cash")),
        .paidAmount =
            r.number("paid_amount").value_or(r.numberOr("total_amount", 0) - r.numberOr("due_amount", 0)),
        .dueAmount = r.numberOr("due_amount", 0),
    };
}
