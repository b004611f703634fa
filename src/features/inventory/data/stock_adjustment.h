#pragma once

#include <QString>

#include <optional>

// A manual correction of one batch's stock, as the adjustment dialog gives it.
struct StockAdjustment {
    QString productId;
    QString batchId;
    // "in" adds the quantity; anything else takes it away.
    QString adjustmentDirection;
    double quantity = 0;
    // The reason; a blank one is stored as NULL.
    std::optional<QString> remarks;
};
