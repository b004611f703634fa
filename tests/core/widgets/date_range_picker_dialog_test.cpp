#include "core/widgets/date_range_picker_dialog.h"
#include "support/platform_fixture.h"

#include <QCalendarWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {
class DateRangePickerDialogTest : public PlatformFixture {
protected:
    DateRangePickerDialog dialog{QStringLiteral("Select Custom Report Date Range"), QDate(2020, 1, 1),
                                 QDate(2035, 1, 1)};
};
} // namespace

TEST_F(DateRangePickerDialogTest, OpensOnTheGivenRangeAndKeepsItWithinTheBounds) {
    dialog.setRange(QDate(2026, 12, 1), QDate(2026, 12, 31));
    EXPECT_EQ(dialog.start(), QDate(2026, 12, 1));
    EXPECT_EQ(dialog.end(), QDate(2026, 12, 31));

    dialog.setRange(QDate(2019, 6, 1), QDate(2036, 1, 1));
    EXPECT_EQ(dialog.start(), QDate(2020, 1, 1)) << "no day before the earliest";
    EXPECT_EQ(dialog.end(), QDate(2035, 1, 1)) << "no day after the latest";

    // The last day never comes before the first: choosing a later first day pulls it along.
    dialog.setRange(QDate(2026, 5, 1), QDate(2026, 5, 10));
    dialog.startCalendar()->setSelectedDate(QDate(2026, 5, 20));
    EXPECT_EQ(dialog.end(), QDate(2026, 5, 20));
    dialog.endCalendar()->setSelectedDate(QDate(2026, 5, 2));
    EXPECT_EQ(dialog.end(), QDate(2026, 5, 20));
}

TEST_F(DateRangePickerDialogTest, ApplyAcceptsAndCancelRejects) {
    dialog.setRange(QDate(2026, 4, 1), QDate(2026, 4, 30));
    dialog.open();
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    QTest::mouseClick(dialog.applyButton(), Qt::LeftButton);
    EXPECT_EQ(accepted.size(), 1);
    EXPECT_FALSE(dialog.isVisible());

    dialog.open();
    QSignalSpy rejected(&dialog, &QDialog::rejected);
    QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
    EXPECT_EQ(rejected.size(), 1);
    EXPECT_EQ(dialog.applyButton()->text(), QStringLiteral("Apply"));
    EXPECT_EQ(dialog.cancelButton()->text(), QStringLiteral("Cancel"));
}
