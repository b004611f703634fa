/*
 * Checks that the date, date-time and stamp forms come out in English while the default locale is
 * Hindi, with midnight written as 12:00 AM and half past noon as 12:30 PM.
 */
#include "core/utils/date_text.h"

#include <QDateTime>
#include <QLocale>

#include <gtest/gtest.h>

TEST(DateTextTest, WritesTheThreeFormsInEnglishWhateverTheLanguage) {
    // The default locale belongs to the whole process, so the old one is held here and put back at
    // the end.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Hindi, QLocale::India));
    const struct {
        QDateTime moment;
        const char* date;
        const char* dateTime;
        const char* stamp;
    } cases[] = {
        {QDateTime(QDate(2026, 3, 5), QTime(15, 7, 9)), "05 Mar 2026", "05 Mar 2026, 3:07 PM",
         "2026-03-05 15:07:09"},
        {QDateTime(QDate(2026, 12, 31), QTime(0, 0, 0)), "31 Dec 2026", "31 Dec 2026, 12:00 AM",
         "2026-12-31 00:00:00"},
        {QDateTime(QDate(2025, 1, 1), QTime(12, 30, 0)), "01 Jan 2025", "01 Jan 2025, 12:30 PM",
         "2025-01-01 12:30:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DateText::date(c.moment), QString::fromUtf8(c.date));
        EXPECT_EQ(DateText::date(c.moment.date()), QString::fromUtf8(c.date));
        EXPECT_EQ(DateText::dateTime(c.moment), QString::fromUtf8(c.dateTime));
        EXPECT_EQ(DateText::stamp(c.moment), QString::fromUtf8(c.stamp));
    }
    QLocale::setDefault(before);
}
