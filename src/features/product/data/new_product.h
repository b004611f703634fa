#pragma once

#include "core/enums/tax_category.h"

#include <QString>

#include <optional>

// What the product form gives to create a product together with its first batch. Texts are taken
// as typed; the repository trims them.
struct NewProduct {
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
    // Becomes both the opening and the current stock of the first batch.
    double openingStock = 0;
    double reorderLevel = 0;
    QString batchNumber;
    std::optional<QString> expiryDate;
};
