/*
 * Summed quantity and revenue of one product in the best-seller ranking.
 */
#pragma once

#include <QString>

struct TopSellingProductInfo {
    QString name;
    double totalQuantity = 0.0;
    double totalRevenue = 0.0;
};
