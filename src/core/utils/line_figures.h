#pragma once

#include <QString>

// The arithmetic of one bill line as it is shown, so every screen's line adds up on its face: the
// value before discount ("3.0 × ₹ 40.00 = ₹ 120.00"), then what the discount takes off and the tax puts
// on, to the line's total ("− ₹ 5.71 discount + ₹ 5.72 tax = ₹ 120.01").
class LineFigures {
public:
    static QString value(const QString& symbol, double quantity, double unitPrice, double subtotal);
    // Empty when the line has neither discount nor tax: its value is its total.
    static QString toTotal(const QString& symbol, double discount, double tax, double total);
};
