/*
 * Checks how doubles are written as text: money with two places, fixed with a chosen number of
 * places, and decimal with as many digits as the value needs. The first two round, so different
 * doubles can give the same text; the last one does not.
 */
#include "core/utils/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(NumberFormatTest, MoneyRoundsExactHalvesAwayFromZero) {
    // Rounding looks at the exact binary value. 0.125 is a true half and goes up to 0.13, but
    // 2.675 is stored slightly below the half and gives 2.67. A result of zero loses its minus
    // sign, as -0.001 shows.
    const std::pair<double, const char*> cases[] = {{0.125, "0.13"},
                                                    {-0.125, "-0.13"},
                                                    {0.375, "0.38"},
                                                    {2.5, "2.50"},
                                                    {1250, "1250.00"},
                                                    {0.0, "0.00"},
                                                    {-0.0, "0.00"},
                                                    {-0.001, "0.00"},
                                                    {-3.5, "-3.50"},
                                                    {2.675, "2.67"},
                                                    {1.005, "1.00"},
                                                    {0.285, "0.28"},
                                                    {117.99, "117.99"},
                                                    {0.1 + 0.2, "0.30"},
                                                    {1e15 + 0.125, "1000000000000000.13"},
                                                    {std::nan(""), "NaN"},
                                                    {-std::numeric_limits<double>::infinity(), "-Infinity"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(NumberFormat::money(value), QString::fromLatin1(text)) << text;
    // With a currency the sign stays after the symbol.
    EXPECT_EQ(NumberFormat::currency(QStringLiteral("₹"), 1250), QStringLiteral("₹ 1250.00"));
    EXPECT_EQ(NumberFormat::currency(QStringLiteral("$"), -0.4), QStringLiteral("$ -0.40"));
}

TEST(NumberFormatTest, FixedAtOtherPlaces) {
    // 2.5 gives 3, where rounding halves to even would give 2. A carry may add a digit: 9.99 at
    // one place becomes 10.0.
    const std::tuple<double, int, const char*> cases[] = {
        {2.5, 0, "3"},        {-2.5, 0, "-3"},    {3.5, 0, "4"},     {0.4, 0, "0"},
        {0.0625, 3, "0.063"}, {1.25, 1, "1.3"},   {9.99, 1, "10.0"}, {9.995, 2, "9.99"},
        {99.875, 2, "99.88"}, {999.5, 0, "1000"}, {-9.5, 0, "-10"},  {0.5, 0, "1"}};
    for (const auto& [value, decimals, text] : cases)
        EXPECT_EQ(NumberFormat::fixed(value, decimals), QString::fromLatin1(text)) << text;
}

TEST(NumberFormatTest, DecimalIsShortestRoundTripWithPointZero) {
    // The digits are the fewest that read back as the same double, so 0.1 + 0.2 needs seventeen of
    // them, where money writes 0.30. Very large and very small values are written out without an
    // exponent.
    const std::pair<double, const char*> cases[] = {{2.0, "2.0"},
                                                    {2.5, "2.5"},
                                                    {0.1, "0.1"},
                                                    {18, "18.0"},
                                                    {-4, "-4.0"},
                                                    {-0.0, "0.0"},
                                                    {0.1 + 0.2, "0.30000000000000004"},
                                                    {1e21, "1000000000000000000000.0"},
                                                    {0.000001, "0.000001"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(NumberFormat::decimal(value), QString::fromLatin1(text)) << text;
}
