#pragma once

#include <QString>

// A live product whose stock is at or below its minimum level.
struct LowStockProductInfo {
    QString name;
    QString sku;
    double total_stock = 0.0;
    double min_stock_level = 0.0;
};
