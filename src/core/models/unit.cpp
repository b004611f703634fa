#include "core/models/unit.h"

#include "core/models/row_reader.h"

Unit Unit::fromMap(const RowMap& row) {
    const RowReader r(row);
    r.checkText({"inventory"});
    r.checkIntegers({"created_at", "updated_at"});
    return Unit{
        .id = r.idText("id"),
        .name = r.textOr("name", QString()),
        .abbreviation = r.textOr("abbreviation", QString()),
        .deletedAt = r.integer("deleted_at"),
    };
}
