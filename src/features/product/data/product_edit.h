#pragma once

#include "core/enums/tax_category.h"

#include <QString>

#include <optional>

// What the product form gives to edit a product. The prices and rates also go to the product's
// primary batches; stock, batch number and expiry are never edited this way.
struct ProductEdit {
    QString productId;
    QString name;
    QString sku;
    std::optional<QString> category;
    std::optional<QString> unit;
    std::optional<QString> hsnCode;
    std::optional<QString> sacCode;
    TaxCategory taxCategory = TaxCategory::taxable;
    double gstRate = 0;
    double cessRate = 0;
    double sellingPrice = 0;
    double costPrice = 0;
    std::optional<double> mrp;
};
