#pragma once

#include "core/enums/tax_category.h"

#include <QString>

#include <optional>

// What the product form gives for the product itself and the prices and rates of its batch, both
// when it creates a product and when it edits one. Texts are taken as typed; the repository trims them.
struct ProductFields {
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
