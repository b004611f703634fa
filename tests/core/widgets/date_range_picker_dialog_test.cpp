/*
 * Checks a dialog with two calendars that picks a first and a last day: the range stays within the
 * earliest and latest day, the last day does not fall before the first, and the buttons accept or
 * reject. The final test measures the inner table of each calendar at two window sizes and in both
 * themes, and saves a picture of each. The theme belongs to the whole application, so it is set
 * back to light afterwards.
 */
#include "core/theme/app_theme.h"
#include "core/widgets/date_range_picker_dialog.h"
#include "support/platform_fixture.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {
class DateRangePickerDialogTest : public PlatformFixture {
protected:
    // Made anew for each test, with 1 January 2020 and 1 January 2035 as the outer bounds.
    DateRangePickerDialog dialog{QStringLiteral("Select Custom Report Date Range"), QDate(2020, 1, 1),
                                 QDate(2035, 1, 1)};
};
} // namespace

TEST_F(DateRangePickerDialogTest, OpensOnTheGivenRangeAndKeepsItWithinTheBounds) {
    dialog.setRange(QDate(2026, 12, 1), QDate(2026, 12, 31));
    EXPECT_EQ(dialog.start(), QDate(2026, 12, 1));
    EXPECT_EQ(dialog.end(), QDate(2026, 12, 31));

    // Each end is clamped by itself: 2019 rises to the earliest day and 2036 falls to the latest.
    dialog.setRange(QDate(2019, 6, 1), QDate(2036, 1, 1));
    EXPECT_EQ(dialog.start(), QDate(2020, 1, 1)) << "no day before the earliest";
    EXPECT_EQ(dialog.end(), QDate(2035, 1, 1)) << "no day after the latest";

    // The last day never comes before the first: choosing a later first day pulls it along.
    dialog.setRange(QDate(2026, 5, 1), QDate(2026, 5, 10));
    // Set through the calendar, as a user would: the 20th lies after the old end of the 10th, so
    // the end moves to the 20th.
    dialog.startCalendar()->setSelectedDate(QDate(2026, 5, 20));
    EXPECT_EQ(dialog.end(), QDate(2026, 5, 20));
    // The 2nd lies before the first day, the 20th, so the choice does not take and the end stays
    // put.
    dialog.endCalendar()->setSelectedDate(QDate(2026, 5, 2));
    EXPECT_EQ(dialog.end(), QDate(2026, 5, 20));
}

TEST_F(DateRangePickerDialogTest, ApplyAcceptsAndCancelRejects) {
    dialog.setRange(QDate(2026, 4, 1), QDate(2026, 4, 30));
    // Opened with open, which returns at once; exec would block here before the button could be
    // clicked.
    dialog.open();
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    QTest::mouseClick(dialog.applyButton(), Qt::LeftButton);
    EXPECT_EQ(accepted.size(), 1);
    EXPECT_FALSE(dialog.isVisible());

    // The same dialog is used again, so an accepted dialog must be fit to be reopened.
    dialog.open();
    QSignalSpy rejected(&dialog, &QDialog::rejected);
    QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
    EXPECT_EQ(rejected.size(), 1);
    EXPECT_EQ(dialog.applyButton()->text(), QStringLiteral("Apply"));
    EXPECT_EQ(dialog.cancelButton()->text(), QStringLiteral("Cancel"));
}

// Opened over the reports at the screen sizes shops use, in both themes: both month grids show their
// last week whole inside the grid, under the day names.
TEST_F(DateRangePickerDialogTest, EachMonthGridShowsItsLastWeekWhole) {
    for (const ThemeMode theme : {ThemeMode::light, ThemeMode::dark}) {
        AppTheme::apply(*qApp, theme);
        for (const QSize& size : {QSize(1366, 768), QSize(800, 600)}) {
            const QString name = QStringLiteral("date_range_picker_%1x%2_%3")
                                     .arg(size.width())
                                     .arg(size.height())
                                     .arg(theme == ThemeMode::dark ? "dark" : "light");
            SCOPED_TRACE(name.toStdString());
            QWidget window;
            window.resize(size);
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            DateRangePickerDialog picker(QStringLiteral("Select Custom Report Date Range"), QDate(2020, 1, 1),
                                         QDate(2035, 1, 1), &window);
            // March 2026 takes six weeks from Monday 23 February to Sunday 5 April.
            picker.setRange(QDate(2026, 3, 1), QDate(2026, 3, 31));
            picker.open();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
            // Lets pending layout work finish, as the checks below measure positions.
            QApplication::processEvents();
            picker.grab().save(QStringLiteral(RETAIL_BINARY_DIR "/screenshots/") + name + ".png");
            for (QCalendarWidget* calendar : {picker.startCalendar(), picker.endCalendar()}) {
                // The table is an inner part of QCalendarWidget and is found by its type, so its
                // absence ends the test.
                auto* grid = calendar->findChild<QTableView*>();
                ASSERT_NE(grid, nullptr);
                const int last = grid->model()->rowCount() - 1;
                for (int day = 0; day < grid->model()->columnCount(); ++day) {
                    // The rectangle is in viewport coordinates, hence the comparison with the
                    // viewport's own rectangle. A row that is partly cut off fails as well as one
                    // that is scrolled away.
                    const QRect cell = grid->visualRect(grid->model()->index(last, day));
                    EXPECT_TRUE(grid->viewport()->rect().contains(cell))
                        << "last week, day " << day << ": " << cell.y() << "+" << cell.height() << " in "
                        << grid->viewport()->height();
                }
                // A grid can show all its rows and still hang below the dialog, so its lower edge
                // is checked against the dialog's height.
                EXPECT_LE(grid->mapTo(&picker, QPoint(0, grid->height())).y(), picker.height());
            }
            picker.reject();
        }
    }
    AppTheme::apply(*qApp, ThemeMode::light);
}
