/*
 * Turns a row into a Customer, after checking the inventory and timestamp columns, which are not
 * kept.
 */
#include "core/models/customer.h"

#include "core/models/row_reader.h"

Customer Customer::fromMap(const RowMap& row) {
    const RowReader r(row);
    r.checkText({"inventory"});
    r.checkIntegers({"created_at", "updated_at"});
    // When neither registration column gives a text, GstRegistrationType::fromString receives an
    // empty one and decides the type for such a row.
    return Customer{
        .id = r.idText("id"),
        .name = r.textOr("name", QString()),
        .phone = r.textOr("phone", QString()),
        .email = r.text("email"),
        .address = r.text("address"),
        .gstin = r.text("gstin"),
        .registrationType = GstRegistrationType::fromString(
            r.textFirst("gst_registration_type", "registration_type").value_or(QString())),
        .stateCode = r.text("state_code"),
        .stateName = r.text("state_name"),
        .pincode = r.text("pincode"),
        .deletedAt = r.integer("deleted_at"),
    };
}
