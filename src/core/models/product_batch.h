#pragma once

#include <QString>

#include <optional>

class RowMap;

// One row of `product_batches`. Stock is held only here, in currentStock.
struct ProductBatch {
    std::optional<QString> id{};
    QString batchNumber{};
    // ISO date (yyyy-MM-dd); none when the batch does not expire.
    std::optional<QString> expiryDate{};
    double costPrice = 0;
    double sellingPrice = 0;
    std::optional<double> mrp{};
    double currentStock = 0;
    double gstRate = 0;
    double cessRate = 0;
    // 1 = the product's primary batch.
    qint64 isPrimary = 1;

    // Throws RowTypeError when a column holds the wrong storage class.
    static ProductBatch fromMap(const RowMap& row);
};
