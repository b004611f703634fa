#pragma once

#include "core/models/product_batch.h"

struct NewBatch;

// Adds further batches to a product. The batch starts with its opening stock and no stock movement.
class BatchRepository {
public:
    ProductBatch addBatch(const NewBatch& input) const;
};
