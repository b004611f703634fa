/*
 * Plain values that carry the totals, counts and two product lists from the repository to the
 * page.
 */
#pragma once

#include "features/dashboard/data/low_stock_product_info.h"
#include "features/dashboard/data/top_selling_product_info.h"

#include <QList>

// The dashboard's figures from one refresh.
struct DashboardMetrics {
    double monthSales = 0.0;
    double monthPurchases = 0.0;
    // Live batches valued at cost price.
    double stockValue = 0.0;
    qint64 customerCount = 0;
    qint64 productCount = 0;
    QList<LowStockProductInfo> lowStockProducts;
    QList<TopSellingProductInfo> topSellingProducts;
};
