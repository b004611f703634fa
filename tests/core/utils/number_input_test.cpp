/*
 * Checks the reading of typed numbers: parse takes a finished text, isPrefix a text still being
 * typed, and decimalsOf counts the digits after the point.
 */
#include "core/utils/number_input.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(NumberInputTest, ReadsPlainDecimalsAndRefusesEverythingElse) {
    // Spaces around the number are dropped, but one inside refuses it. Exponents, grouping commas,
    // a plus sign and digits of other scripts are refused as well.
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"0", 0.0},
        {"12", 12.0},
        {"12.50", 12.5},
        {" 7.25 ", 7.25},
        {".5", 0.5},
        {"5.", 5.0},
        {"-3.5", -3.5},
        {"-0", 0.0},
        {"007", 7.0},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {".", std::nullopt},
        {"-", std::nullopt},
        {"nan", std::nullopt},
        {"NaN", std::nullopt},
        {"inf", std::nullopt},
        {"-inf", std::nullopt},
        {"infinity", std::nullopt},
        {"1e5", std::nullopt},
        {"1E5", std::nullopt},
        {"1,000", std::nullopt},
        {"1 000", std::nullopt},
        {"1.2.3", std::nullopt},
        {"+5", std::nullopt},
        {"--5", std::nullopt},
        {"0x10", std::nullopt},
        {"12abc", std::nullopt},
        {"١٢", std::nullopt},
        {"5-", std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<double> read = NumberInput::parse(QString::fromUtf8(c.text));
        EXPECT_EQ(read, c.value) << c.text;
        // -0.0 equals 0.0, so the comparison above cannot tell them apart; only the sign bit shows
        // that "-0" was read as plain zero.
        if (read) {
            EXPECT_FALSE(std::signbit(*read) && *read == 0) << c.text << " reads as -0";
        }
    }
}

TEST(NumberInputTest, AHugeNumberThatIsNotFiniteIsRefused) {
    // The largest double is about 1.8e308: 300 nines fit below it, 400 do not.
    EXPECT_EQ(NumberInput::parse(QString(400, QLatin1Char('9'))), std::nullopt);
    EXPECT_TRUE(NumberInput::parse(QString(300, QLatin1Char('9'))).has_value());
    EXPECT_FALSE(NumberInput::isPrefix(QString(400, QLatin1Char('9'))));
}

TEST(NumberInputTest, PrefixesAreWhatTypingPassesThrough) {
    // "-" and "-." are no numbers yet but can become one; "1e" or "1-" cannot, whatever follows.
    for (const char* text : {"", "-", ".", "-.", "1", "1.", "-0.5"})
        EXPECT_TRUE(NumberInput::isPrefix(QString::fromUtf8(text))) << text;
    for (const char* text : {"e", "1e", "n", "1,", "..", "+", "1-"})
        EXPECT_FALSE(NumberInput::isPrefix(QString::fromUtf8(text))) << text;
    EXPECT_EQ(NumberInput::decimalsOf(QStringLiteral("12")), 0);
    EXPECT_EQ(NumberInput::decimalsOf(QStringLiteral("12.")), 0);
    EXPECT_EQ(NumberInput::decimalsOf(QStringLiteral("12.345")), 3);
}
