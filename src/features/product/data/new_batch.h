#pragma once

#include <QString>

#include <optional>

// A further batch of an existing product, as the batch form gives it.
struct NewBatch {
    QString productId;
    QString batchNumber;
    double sellingPrice = 0;
    double costPrice = 0;
    std::optional<double> mrp;
    // Becomes both the opening and the current stock of the batch.
    double openingStock = 0;
    double gstRate = 0;
    double cessRate = 0;
    std::optional<QString> expiryDate;
};
