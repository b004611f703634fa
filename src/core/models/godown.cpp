/*
 * Turns a row into a Godown, after checking two timestamps that are not kept.
 */
#include "core/models/godown.h"

#include "core/models/row_reader.h"

Godown Godown::fromMap(const RowMap& row) {
    const RowReader r(row);
    r.checkIntegers({"created_at", "updated_at"});
    // Without a value in is_active the godown counts as active, matching the field's own default.
    return Godown{
        .id = r.idText("id"),
        .name = r.textOr("name", QString()),
        .code = r.text("code"),
        .location = r.text("location"),
        .description = r.text("description"),
        .isActive = r.integerOr("is_active", 1),
        .deletedAt = r.integer("deleted_at"),
    };
}
