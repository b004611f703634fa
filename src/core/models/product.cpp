/*
 * Reads products and derives stock figures and batch choices from their batch list. fromMap leaves
 * that list empty, so the batch methods give nothing, and totalStock 0, until copyWith has
 * supplied it. saleBatch builds on fefoBatch, which relies on fefoOrder for its ranking.
 */
#include "core/models/product.h"

#include "core/models/row_reader.h"

#include <algorithm>

Product Product::fromMap(const RowMap& row) {
    const RowReader r(row);
    return Product{
        .id = r.idText("id"),
        .name = r.textOr("name", QString()),
        .sku = r.textOr("sku", QString()),
        .category = r.text("category"),
        .unit = r.text("unit"),
        .hsnCode = r.text("hsn_code"),
        .sacCode = r.text("sac_code"),
        .taxCategory = TaxCategory::fromString(r.enumText("tax_category")),
        .gstRate = r.numberOr("gst_rate", 0),
        .cessRate = r.numberOr("cess_rate", 0),
        .createdAt = r.integer("created_at"),
        .updatedAt = r.integer("updated_at"),
        .deletedAt = r.integer("deleted_at"),
        .batches = {},
    };
}

Product Product::copyWith(const QList<ProductBatch>& newBatches) const {
    Product copy = *this;
    copy.batches = newBatches;
    return copy;
}

std::optional<ProductBatch> Product::primaryBatch() const {
    if (batches.isEmpty())
        return std::nullopt;
    for (const ProductBatch& batch : batches) {
        if (batch.isPrimary == 1)
            return batch;
    }
    return batches.first();
}

double Product::totalStock() const {
    double total = 0;
    // Negative stock is not clamped: batches of 5 and -2 give 3.
    for (const ProductBatch& batch : batches)
        total += batch.currentStock;
    return total;
}

std::optional<ProductBatch> Product::fefoBatch() const {
    if (batches.isEmpty())
        return std::nullopt;
    QList<ProductBatch> candidates;
    std::copy_if(batches.cbegin(), batches.cend(), std::back_inserter(candidates),
                 [](const ProductBatch& b) { return b.currentStock > 0; });
    // With nothing in stock every batch competes, so a returned batch does not prove there is
    // stock. The list is non-empty from here on, which first() needs.
    if (candidates.isEmpty())
        candidates = batches;
    return fefoOrder(candidates).first();
}

std::optional<ProductBatch> Product::saleBatch() const {
    const std::optional<ProductBatch> fefo = fefoBatch();
    return fefo ? fefo : primaryBatch();
}

QList<ProductBatch> Product::fefoOrder(QList<ProductBatch> list) {
    // Sorts the by-value copy, leaving the caller's list as it was.
    std::stable_sort(list.begin(), list.end(), [](const ProductBatch& a, const ProductBatch& b) {
        // Compared as text, so year-first dates sort by time: "2025-03-01" comes before
        // "2025-10-01".
        if (a.expiryDate && b.expiryDate)
            return QString::compare(*a.expiryDate, *b.expiryDate) < 0;
        // Exactly one of the two has a date here, and that one goes first.
        if (a.expiryDate || b.expiryDate)
            return a.expiryDate.has_value();
        // A batch without id compares as empty text and so leads the undated ones.
        return QString::compare(a.id.value_or(QString()), b.id.value_or(QString())) < 0;
    });
    return list;
}
