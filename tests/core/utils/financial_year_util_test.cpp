/*
 * Checks the financial year, which runs from April to March, in both directions: from a date to
 * its label, and from a label to its first and last moment.
 */
#include "core/utils/financial_year_util.h"

#include <gtest/gtest.h>

TEST(FinancialYearUtilTest, LabelsTable) {
    struct Case {
        QDate date;
        const char* label;
    };
    // 15 January 2000 still belongs to the year begun in April 1999, hence "1999-00".
    const Case cases[] = {
        {QDate(2026, 3, 31), "2025-26"}, {QDate(2026, 4, 1), "2026-27"},   {QDate(2000, 1, 15), "1999-00"},
        {QDate(2099, 4, 1), "2099-00"},  {QDate(2025, 12, 31), "2025-26"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FinancialYearUtil::getFinancialYear(c.date), QString::fromLatin1(c.label)) << c.label;
}

TEST(FinancialYearUtilTest, RangeRunsFromFirstAprilToLastSecondOfMarch) {
    // Only the year before the dash sets the range, so "2025-99" gives the same one.
    for (const char* label : {"2025-26", "2025-99"}) {
        const auto [start, end] = FinancialYearUtil::getFinancialYearRange(QString::fromLatin1(label));
        EXPECT_EQ(start, QDateTime(QDate(2025, 4, 1), QTime(0, 0, 0, 0))) << label;
        EXPECT_EQ(end, QDateTime(QDate(2026, 3, 31), QTime(23, 59, 59, 0))) << label;
    }
    const auto [start, end] = FinancialYearUtil::getFinancialYearRange(QStringLiteral("2025-26"));
    EXPECT_LT(QDateTime(QDate(2026, 3, 31), QTime(23, 59, 58, 999)), end);
    EXPECT_GT(QDateTime(QDate(2026, 3, 31), QTime(23, 59, 59, 1)), end);
    EXPECT_THROW(FinancialYearUtil::getFinancialYearRange(QStringLiteral("20x5-26")), std::invalid_argument);
}
