/*
 * Checks the form of generated ids, their exact text when time and random bits are fixed, and
 * which texts pass as valid.
 */
#include "core/platform/platform.h"
#include "core/platform/random_source.h"
#include "core/utils/id_generator.h"
#include "support/fake_clock.h"

#include <gtest/gtest.h>

namespace {
// With every bit set, each group of five bits is 31, the last Base32 digit, Z.
class FixedRandom : public RandomSource {
public:
    QByteArray secureBytes(int count) override { return QByteArray(count, '\xff'); }
    quint32 nextInt(quint32) override { return 0; }
};
} // namespace

TEST(IdGeneratorTest, GeneratedIdsAreValidUpperCaseAndDistinct) {
    QSet<QString> seen;
    for (int i = 0; i < 1000; ++i) {
        const QString id = IdGenerator::generate();
        EXPECT_EQ(id.size(), 26);
        EXPECT_EQ(id, id.toUpper());
        EXPECT_TRUE(IdGenerator::isValid(id)) << id.toStdString();
        EXPECT_TRUE(IdGenerator::isValid(id.toLower()));
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 1000);
}

TEST(IdGeneratorTest, EncodesTimeThenRandomBitsInCrockfordBase32) {
    FakeClock clock(1469918176385); // the published ULID example time: 01ARYZ6S41
    FixedRandom random;
    Platform::setClock(&clock);
    Platform::setRandom(&random);
    const QString id = IdGenerator::generate();
    // Both pointers are cleared before the local clock and random source go out of scope, or
    // Platform would keep pointing at dead objects.
    Platform::setClock(nullptr);
    Platform::setRandom(nullptr);
    // Ten characters hold the time and sixteen hold the 80 random bits, five to a character.
    EXPECT_EQ(id, QStringLiteral("01ARYZ6S41ZZZZZZZZZZZZZZZZ"));
}

TEST(IdGeneratorTest, IsValidTable) {
    struct Case {
        const char* text;
        bool valid;
    };
    // Either case is taken, but I, L, O and U are refused in both, and the length must be exactly
    // 26.
    const Case cases[] = {
        {"01ARYZ6S41TSV4RRFFQ69G5FAV", true},   {"01aryz6s41tsv4rrffq69g5fav", true},
        {"ZZZZZZZZZZZZZZZZZZZZZZZZZZ", true},   // first character above 7 is accepted
        {"01ARYZ6S41TSV4RRFFQ69G5FA", false},   // 25
        {"01ARYZ6S41TSV4RRFFQ69G5FAVX", false}, // 27
        {"01ARYZ6S41TSV4RRFFQ69G5FAI", false},  {"01ARYZ6S41TSV4RRFFQ69G5FAl", false},
        {"01ARYZ6S41TSV4RRFFQ69G5FAO", false},  {"01ARYZ6S41TSV4RRFFQ69G5FAu", false},
        {"01ARYZ6S41TSV4RRF Q69G5FAV", false},  {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IdGenerator::isValid(QString::fromUtf8(c.text)), c.valid) << c.text;
}
