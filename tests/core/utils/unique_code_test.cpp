/*
 * Checks the search for the first free code, with and without wrapping at a modulus.
 */
#include "core/utils/unique_code.h"

#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

TEST(UniqueCodeTest, CountsOnFromTheStartPastTakenCodesAndWrapsBelowTheModulus) {
    const QSet<QString> taken{"SKU-999999", "SKU-000000", "BATCH-003", "GDN-0042"};
    const auto isTaken = [&](const QString& code) { return taken.contains(code); };
    const struct {
        QString prefix;
        qint64 start;
        int digits;
        qint64 modulus;
        QString expected;
    } cases[] = {
        {"SKU-", 1734567999999, 6, 1000000, "SKU-000001"}, // the clock's last six digits, wrapped
        {"SKU-", 123456, 6, 1000000, "SKU-123456"},
        {"BATCH-", 3, 3, 0, "BATCH-004"},
        {"BATCH-", 1000, 3, 0, "BATCH-1000"}, // more digits than the padding
        {"GDN-", 1734567890042, 4, 10000, "GDN-0043"},
    };
    // 1734567999999 modulo 1000000 is 999999, which is taken; the count wraps to 000000, also
    // taken, and ends at 000001. A modulus of 0 means no wrapping.
    for (const auto& c : cases)
        EXPECT_EQ(UniqueCode::first(c.prefix, c.start, c.digits, isTaken, c.modulus), c.expected)
            << c.expected.toStdString();
}

TEST(UniqueCodeTest, AnswersEvenWhenEveryWrappedNumberIsTaken) {
    int asked = 0;
    // Every three-character code counts as taken, so C-7 to C-9 and C-0 to C-6 use up ten
    // questions; the eleventh is for C-10, which is longer and free.
    const QString code = UniqueCode::first(
        "C-", 7, 1,
        [&](const QString& c) {
            ++asked;
            return c.size() == 3;
        },
        10);
    EXPECT_EQ(code, "C-10");
    EXPECT_EQ(asked, 11);
}
