/*
 * Builds a Purchase from a stored row, checking the types of many columns first and then filling
 * the fields, with fallbacks for values a row may lack.
 */
#include "core/models/purchase.h"

#include "core/models/row_reader.h"

Purchase Purchase::fromMap(const RowMap& row) {
    const RowReader r(row);
    r.checkText({"inventory", "supplier_gstin", "supplier_name_snapshot", "supplier_state_code",
                 "supplier_state_name", "place_of_supply_state_code", "place_of_supply_state_name",
                 "payment_status", "currency_code", "currency_symbol", "document_type", "supply_type",
                 "itc_eligibility"});
    r.checkNumbers({"paid_amount", "due_amount", "cgst_amount", "sgst_amount", "igst_amount", "cess_amount"});
    r.checkIntegers({"reverse_charge", "include_tax", "created_at", "updated_at", "deleted_at"});
    // A NULL or missing paid_amount is derived: a total of 1000 with 250 due gives 750 paid. A
    // stored 0 counts as a value and stays 0. The fallback is worked out even when paid_amount is
    // present, as value_or evaluates its argument first.
    return Purchase{
        .id = r.idText("id"),
        .invoiceNumber = r.textOr("invoice_number", QString()),
        .purchaseDate = r.textOr("purchase_date", QString()),
        .taxableAmount = r.numberFirst("taxable_amount", "base_amount").value_or(0),
        .totalAmount = r.numberOr("total_amount", 0),
        .taxAmount = r.numberOr("tax_amount", 0),
        .cgstAmount = r.numberOr("cgst_amount", 0),
        .sgstAmount = r.numberOr("sgst_amount", 0),
        .igstAmount = r.numberOr("igst_amount", 0),
        .cessAmount = r.numberOr("cess_amount", 0),
        .status = r.textOr("status", QStringLiteral("pending")),
        .paymentMethod = r.textOr("payment_method", QStringLiteral("cash")),
        .supplierGstin = r.text("supplier_gstin"),
        .paidAmount =
            r.number("paid_amount").value_or(r.numberOr("total_amount", 0) - r.numberOr("due_amount", 0)),
        .dueAmount = r.numberOr("due_amount", 0),
    };
}
