#include "core/utils/phone_number.h"

#include <gtest/gtest.h>

// As a shop owner writes a number: with the country code or the STD code, grouped or not; anything
// else, or too few or too many digits, is refused with one sentence. An empty phone is no phone.
TEST(PhoneNumberTest, TakesNumbersAsTheyAreWrittenAndRefusesAnythingElse) {
    const struct {
        const char* text;
        bool refused;
    } cases[] = {
        {"9876543210", false},
        {"+91 98765 43210", false},
        {"033-2225-1234", false},
        {"(033) 2225 1234", false},
        {"  9876543210  ", false},
        {"", false},
        {"   ", false},
        {"98ab!@", true},
        {"98765", true},
        {"+91 98765 43210 12345", true},
        {"98765+43210", true},
        {"९८७६५४३२१०", true},
        {"9876543210 ext", true},
    };
    for (const auto& c : cases) {
        const std::optional<QString> refusal = PhoneNumber::refusal(QString::fromUtf8(c.text));
        EXPECT_EQ(refusal.has_value(), c.refused) << c.text;
        if (refusal) {
            EXPECT_EQ(*refusal, QStringLiteral("Enter a valid phone number"));
        }
    }
}
