#include "core/services/gst_validation_service.h"

#include <gtest/gtest.h>

TEST(GstValidationServiceTest, GstinTable) {
    const std::pair<QString, bool> cases[] = {
        {"10ABCDE1234F1Z5", true},  {"10abcde1234f1z5", true},   {"  10ABCDE1234F1Z5\t", true},
        {"27AAPFU0939FAZA", true},  {"97ABCDE1234F9ZZ", true},   {"10ABCDE1234F0Z5", false},
        {"10ABCDE1234F1Y5", false}, {"00ABCDE1234F1Z5", false},  {"39ABCDE1234F1Z5", false},
        {"99ABCDE1234F1Z5", false}, {"10ABCDE1234F1Z", false},   {"10ABCDE1234F1Z55", false},
        {"1AABCDE1234F1Z5", false}, {"10ABCD11234F1Z5", false},  {"10ABCDE123AF1Z5", false},
        {"10ABCDE12341 Z5", false}, {"10ABCDE 1234F1Z5", false}, {"", false},
        {"10ABCDE1234F1Z-", false},
    };
    for (const auto& [text, valid] : cases)
        EXPECT_EQ(GstValidationService::isValidGstin(text), valid) << text.toStdString();
}
