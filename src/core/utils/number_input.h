#pragma once

#include <QString>

#include <optional>

// The one reading of a number typed by a user (prices, quantities, paid amounts, rates). Strict:
// ASCII digits with at most one "." and an optional leading "-", surrounding spaces ignored. No
// exponent ("1e5"), no digit grouping ("1,000"), no "nan" or "inf", nothing that is not finite.
class NumberInput {
public:
    // The value, or nothing for empty or malformed text.
    static std::optional<double> parse(const QString& text);
    // Whether `text` could still become a number as typing goes on: "", "-", ".", "-." and any text
    // parse() accepts.
    static bool isPrefix(const QString& text);
    // The number of digits after the "." in text parse() accepts (0 without one).
    static int decimalsOf(const QString& text);
};
