#include "core/services/gst_validation_service.h"

#include <gtest/gtest.h>

// One valid GSTIN for every state code, the example the refusal sentence gives and a widely published one
// among them.
TEST(GstValidationServiceTest, AValidGstinOfEveryStateCodePasses) {
    const char* const valid[] = {
        "01AAGCS1234KAZG", "02AABCU9603R1ZZ", "03AAPFU0939F1Z5", "04BZAPK4417MAZ6", "05AAACR5055K1ZD",
        "06AAKCS9876Q1Z3", "07AAGCS1234KAZ4", "08AABCU9603R1ZN", "09AAPFU0939F1ZT", "10BZAPK4417MAZD",
        "11AAACR5055K1ZK", "12AAKCS9876Q1ZA", "13AAGCS1234KAZB", "14AABCU9603R1ZU", "15AAPFU0939F1Z0",
        "16BZAPK4417MAZ1", "17AAACR5055K1Z8", "18AAKCS9876Q1ZY", "19AAGCS1234KAZZ", "20AABCU9603R1Z1",
        "21AAPFU0939F1Z7", "22BZAPK4417MAZ8", "23AAACR5055K1ZF", "24AAKCS9876Q1Z5", "25AAGCS1234KAZ6",
        "26AABCU9603R1ZP", "27AAPFU0939F1ZV", "28BZAPK4417MAZW", "29AAACR5055K1Z3", "30AAKCS9876Q1ZC",
        "31AAGCS1234KAZD", "32AABCU9603R1ZW", "33AAPFU0939F1Z2", "34BZAPK4417MAZ3", "35AAACR5055K1ZA",
        "36AAKCS9876Q1Z0", "37AAGCS1234KAZ1", "38AABCU9603R1ZK", "97AAPFU0939F1ZO", "29AAGCS1234K1Z7",
    };
    for (const char* gstin : valid) {
        EXPECT_TRUE(GstValidationService::isValidGstin(QString::fromLatin1(gstin))) << gstin;
        EXPECT_EQ(GstValidationService::refusal(QString::fromLatin1(gstin), QString::fromLatin1(gstin, 2)),
                  std::nullopt)
            << gstin;
    }
}

TEST(GstValidationServiceTest, GstinsThatCannotExistAreRefusedWithTheirSentence) {
    const QString form = GstValidationService::invalidFormText;
    const QString check = GstValidationService::wrongCheckText;
    const struct {
        const char* gstin;
        bool valid;
        std::optional<QString> refusal;
    } cases[] = {
        {"29aagcs1234k1z7", true, std::nullopt},     // lower case is the same GSTIN
        {"  29AAGCS1234K1Z7\t", true, std::nullopt}, // surrounding blanks
        {"29AAGCS1234K1Z8", false, check},           // wrong check character
        {"29AAGCS1234K1Z5", false, check},
        {"10ABCDE1234F1Z5", false, check}, // right form, check not computed
        {"27AAPFU0939F1ZA", false, check},
        {"29aagcs1234k1z8", false, check}, // wrong check in lower case
        {"29AAGCS1234K1Z", false, form},   // 14 characters
        {"29AAGCS1234K1Z77", false, form}, // 16 characters
        {"39AAGCS1234K1Z7", false, form},  // no state 39
        {"00AAGCS1234K1Z7", false, form},
        {"99AAGCS1234K1Z7", false, form},
        {"29AAGCS1234K0Z7", false, form}, // registration number 0
        {"29AAGCS1234K1Y7", false, form}, // no "Z"
        {"29AAGC11234K1Z7", false, form}, // digit inside the PAN's letters
        {"29AAGCS 1234K1Z7", false, form},
        {"29AAGCS1234K1Z-", false, form},
    };
    for (const auto& c : cases) {
        const QString gstin = QString::fromLatin1(c.gstin);
        EXPECT_EQ(GstValidationService::isValidGstin(gstin), c.valid) << c.gstin;
        EXPECT_EQ(GstValidationService::refusal(gstin, std::nullopt), c.refusal) << c.gstin;
    }
    EXPECT_FALSE(GstValidationService::isValidGstin(QString()));
    EXPECT_EQ(GstValidationService::refusal(QString(), QStringLiteral("29")), std::nullopt);
}

// The GSTIN's first two digits are the party's state: another state is refused, a one-digit code of
// the same state is not.
TEST(GstValidationServiceTest, AGstinFixesThePartysState) {
    const QString gstin = QStringLiteral("29AAGCS1234K1Z7");
    EXPECT_EQ(GstValidationService::refusal(gstin, QStringLiteral("27")),
              QStringLiteral("This GSTIN is registered in 29 - Karnataka: choose that state."));
    EXPECT_EQ(GstValidationService::refusal(gstin, QStringLiteral("31")),
              GstValidationService::stateMismatchText(QStringLiteral("29")));
    EXPECT_EQ(GstValidationService::refusal(gstin, QStringLiteral("29")), std::nullopt);
    EXPECT_EQ(GstValidationService::refusal(QStringLiteral("07AAGCS1234KAZ4"), QStringLiteral("7")),
              std::nullopt);
}
