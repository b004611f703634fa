/*
 * Checks the list of states and the lookup by code. The list must run in code order, and fromCode
 * must give a member or nullopt, with no fallback state.
 */
#include "core/enums/indian_state.h"

#include <gtest/gtest.h>

TEST(IndianStateTest, ThirtyNineStatesInCodeOrder) {
    const QList<IndianState> all = IndianState::values();
    // Stops the test on a wrong size, because the lines below index up to 38.
    ASSERT_EQ(all.size(), 39);
    // Index i holds code i + 1 padded to two digits: 0 gives 01, 8 gives 09, 37 gives 38. The last
    // entry jumps to 97, so it is checked apart.
    for (int i = 0; i < 38; ++i)
        EXPECT_EQ(all[i].code(), QString::number(i + 1).rightJustified(2, QLatin1Char('0')));
    EXPECT_EQ(all[38].code(), QStringLiteral("97"));
    EXPECT_EQ(all[38].stateName(), QStringLiteral("Other Territory"));
    EXPECT_EQ(all[9].stateName(), QStringLiteral("Bihar"));
    EXPECT_EQ(all[24].stateName(), QStringLiteral("Daman and Diu (Legacy)"));
    EXPECT_EQ(all[25].stateName(), QStringLiteral("Dadra and Nagar Haveli and Daman and Diu"));
    EXPECT_EQ(all[26].stateName(), QStringLiteral("Maharashtra"));
    EXPECT_EQ(all[36].stateName(), QStringLiteral("Andhra Pradesh"));
    EXPECT_EQ(IndianState(IndianState::westBengal).toString(), QStringLiteral("IndianState.westBengal"));
}

TEST(IndianStateTest, FromCodePadsToTwoDigitsAndMatchesExactly) {
    struct Case {
        QString code;
        std::optional<IndianState::Member> expected;
    };
    // Trimming comes before padding, so " 7 " becomes 07. Padding does not shorten, so 007 matches
    // nothing; 00 and 39 lie just outside the unbroken run.
    const Case cases[] = {{"7", IndianState::delhi},   {"07", IndianState::delhi},
                          {" 7 ", IndianState::delhi}, {"007", std::nullopt},
                          {"", std::nullopt},          {"00", std::nullopt},
                          {"39", std::nullopt},        {"99", std::nullopt},
                          {QString(), std::nullopt},   {"97", IndianState::otherTerritory},
                          {"38", IndianState::ladakh}, {"1", IndianState::jammuAndKashmir},
                          {"7a", std::nullopt}};
    for (const auto& c : cases) {
        const auto state = IndianState::fromCode(c.code);
        // Once both sides agree on having a value, dereferencing both below is valid.
        ASSERT_EQ(state.has_value(), c.expected.has_value()) << c.code.toStdString();
        if (state) {
            EXPECT_EQ(*state, *c.expected) << c.code.toStdString();
        }
    }
}
