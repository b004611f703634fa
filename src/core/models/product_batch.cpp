/*
 * Turns a stored row into a ProductBatch by type-checking the columns the model drops and then
 * reading those it keeps.
 */
#include "core/models/product_batch.h"

#include "core/models/row_reader.h"

ProductBatch ProductBatch::fromMap(const RowMap& row) {
    const RowReader r(row);
    r.checkText({"godown_name", "manufacture_date"});
    r.checkNumbers({"opening_stock", "reorder_level"});
    r.checkIntegers({"include_tax", "created_at", "updated_at", "deleted_at"});
    // Missing costs, prices, stock and rates become 0, while a missing mrp stays empty, so an
    // unset mrp can be told from a stored 0.
    return ProductBatch{
        .id = r.idText("id"),
        .batchNumber = r.textOr("batch_number", QString()),
        .expiryDate = r.text("expiry_date"),
        .costPrice = r.numberOr("cost_price", 0),
        .sellingPrice = r.numberOr("selling_price", 0),
        .mrp = r.number("mrp"),
        .currentStock = r.numberOr("current_stock", 0),
        .gstRate = r.numberOr("gst_rate", 0),
        .cessRate = r.numberOr("cess_rate", 0),
        .isPrimary = r.integerOr("is_primary", 1),
    };
}
