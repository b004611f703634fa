/*
 * Turns a row into a Category. The inventory and timestamp columns are checked though not kept, so
 * a wrong value there still fails.
 */
#include "core/models/category.h"

#include "core/models/row_reader.h"

Category Category::fromMap(const RowMap& row) {
    const RowReader r(row);
    r.checkText({"inventory"});
    r.checkIntegers({"created_at", "updated_at"});
    return Category{
        .id = r.idText("id"),
        .name = r.textOr("name", QString()),
        .description = r.text("description"),
        .deletedAt = r.integer("deleted_at"),
    };
}
