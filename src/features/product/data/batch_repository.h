#pragma once

#include "core/models/product_batch.h"

#include <QString>

class RowMap;
struct NewBatch;
struct Product;

// Adds further batches to a product. The batch starts with its opening stock and no stock movement.
class BatchRepository {
public:
    // Refuses a batch number that a live batch of the same product already has: stock counted into
    // the wrong one of two same-named batches could not be told apart on the shelf or in the POS.
    ProductBatch addBatch(const NewBatch& input) const;
    // "BATCH-" and the count of the product's live batches plus one, at least three digits, counted
    // on while one of those batches has that number.
    static QString suggestNumber(const Product& product);
    // The row of a new batch as the outbox records it: no godown and no manufacture date yet, the
    // opening stock as its current stock, the price entered without tax.
    static RowMap newRow(const NewBatch& input, const QString& id, double reorderLevel, bool primary,
                         qint64 now);
};
