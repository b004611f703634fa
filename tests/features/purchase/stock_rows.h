#pragma once

#include "core/enums/tax_category.h"
#include "core/models/product.h"

#include <QString>

// The products the purchase tests buy, made through the catalogue, and their batches read back.
class StockRows {
public:
    // CatalogueFixture's product (10 in batch "B-<sku>" unless named, cost 80, selling price 100) with
    // HSN code "HSN-<sku>" and the given rates and tax category.
    static Product product(const QString& sku, double gstRate, const QString& batchNumber = {},
                           double cessRate = 0, TaxCategory taxCategory = TaxCategory::taxable);
    // Every batch of the product, deactivated ones included, in the order they were written.
    static Product reload(const QString& productId);
};
