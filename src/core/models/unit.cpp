/*
 * Builds a Unit from a database row and derives its quantity code from name and abbreviation.
 */
#include "core/models/unit.h"

#include "core/models/row_reader.h"
#include "core/utils/unit_quantity_code.h"

Unit Unit::fromMap(const RowMap& row) {
    const RowReader r(row);
    // Not kept in Unit, but a wrong type here still refuses the row.
    r.checkText({"inventory"});
    r.checkIntegers({"created_at", "updated_at"});
    return Unit{
        .id = r.idText("id"),
        .name = r.textOr("name", QString()),
        .abbreviation = r.textOr("abbreviation", QString()),
        .deletedAt = r.integer("deleted_at"),
    };
}

QString Unit::quantityCode() const {
    return UnitQuantityCode::of(name, abbreviation);
}
