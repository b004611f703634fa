#pragma once

class RowMap;
struct GstLineCalculationResult;

// The tax columns that sale and purchase item rows share, written from one line's calculation.
class GstLineColumns {
public:
    // Appends discount_type … total_amount to `row`, in the tables' column order.
    static void append(RowMap& row, const GstLineCalculationResult& line);
};
