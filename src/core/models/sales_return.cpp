/*
 * Builds a SalesReturn from a stored row, checking many columns it does not keep before it reads
 * the few it does.
 */
#include "core/models/sales_return.h"

#include "core/models/row_reader.h"

SalesReturn SalesReturn::fromMap(const RowMap& row) {
    const RowReader r(row);
    r.checkText({"credit_note_number", "original_invoice_number", "original_invoice_date", "customer_gstin",
                 "customer_name_snapshot", "customer_state_code", "customer_state_name",
                 "place_of_supply_state_code", "place_of_supply_state_name", "document_type", "supply_type"});
    // The taxable_amount check matters even though the column is read below: numberFirst skips it
    // when base_amount holds a value, so a wrong type would otherwise pass unseen.
    r.checkNumbers({"taxable_amount", "cgst_amount", "sgst_amount", "igst_amount", "cess_amount"});
    r.checkIntegers({"reverse_charge", "created_at", "updated_at", "deleted_at"});
    return SalesReturn{
        .id = r.idText("id"),
        .returnNumber = r.textOr("return_number", QString()),
        .returnDate = r.textOr("return_date", QString()),
        .condition = r.text("condition"),
        .totalAmount = r.numberOr("total_amount", 0),
        .baseAmount = r.numberFirst("base_amount", "taxable_amount").value_or(0),
        .taxAmount = r.numberOr("tax_amount", 0),
        .status = r.textOr("status", QStringLiteral("pending")),
        .remarks = r.text("remarks"),
    };
}
