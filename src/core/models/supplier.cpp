/*
 * Turns one database row into a Supplier, reading each column by name through a RowReader and
 * throwing when a column holds the wrong storage class.
 */
#include "core/models/supplier.h"

#include "core/models/row_reader.h"

Supplier Supplier::fromMap(const RowMap& row) {
    const RowReader r(row);
    // Supplier keeps none of these three columns; they are checked so that a wrong type in them
    // still refuses the row.
    r.checkText({"inventory"});
    r.checkIntegers({"created_at", "updated_at"});
    return Supplier{
        .id = r.idText("id"),
        .name = r.textOr("name", QString()),
        .contactPerson = r.text("contact_person"),
        .phone = r.textOr("phone", QString()),
        .address = r.text("address"),
        .email = r.text("email"),
        .gstin = r.text("gstin"),
        .registrationType = GstRegistrationType::fromString(
            r.textFirst("registration_type", "gst_registration_type").value_or(QString())),
        .stateCode = r.text("state_code"),
        .stateName = r.text("state_name"),
        .pincode = r.text("pincode"),
        .deletedAt = r.integer("deleted_at"),
    };
}
