/*
 * Turns a row into an InventoryMovement.
 */
#include "core/models/inventory_movement.h"

#include "core/models/row_reader.h"

InventoryMovement InventoryMovement::fromMap(const RowMap& row) {
    const RowReader r(row);
    // None of these columns is kept; they are checked so that a damaged row fails here instead of
    // being listed. A missing quantity then reads as 0.
    r.checkText({"adjustment_type", "approval_status"});
    r.checkIntegers({"approved_at", "created_at", "updated_at", "deleted_at"});
    return InventoryMovement{
        .type = r.textOr("type", QString()),
        .referenceId = r.idText("reference_id"),
        .referenceType = r.text("reference_type"),
        .adjustmentDirection = r.text("adjustment_direction"),
        .condition = r.idText("condition"),
        .quantity = r.numberOr("quantity", 0),
        .remarks = r.text("remarks"),
        .date = r.textOr("date", QString()),
    };
}
