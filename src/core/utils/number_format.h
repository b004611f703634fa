#pragma once

#include <QString>

// The one way numbers become text on screens, receipts and CSV files. printf and std::format round
// exact halves to even (0.125 would show as 0.12); here an exact half always goes away from zero.
class NumberFormat {
public:
    // Two decimals without digit grouping: 0.125 -> "0.13", 1250 -> "1250.00", -3.5 -> "-3.50".
    static QString money(double value);
    // The symbol, a blank and money(value): "₹ 1250.00", "₹ -0.40".
    static QString currency(const QString& symbol, double value);
    // The value rounded to `decimals` places (0 to 20), exact halves away from zero. The decision is
    // made on the double's exact binary value, so 2.675 (stored as 2.67499999...) shows as "2.67".
    // A result that is all zeros carries no minus sign.
    static QString fixed(double value, int decimals);
    // Shortest text that reads back as the same double, with ".0" after whole numbers: 2 -> "2.0",
    // 2.5 -> "2.5", 0.1 -> "0.1". Used for quantities and rates.
    static QString decimal(double value);
};
