/*
 * Checks that a date field holds a real date however it is filled: typed section by section, given
 * letters, moved to a shorter month, or picked from the drop-down calendar. The tests work on the
 * QDateEdit inside the field and read the result back from the field itself.
 */
#include "core/widgets/date_field.h"
#include "support/platform_fixture.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {
class DateFieldTest : public PlatformFixture {};
} // namespace

TEST_F(DateFieldTest, TypedDigitsMakeARealDateAndNothingElseIsTaken) {
    QWidget form;
    auto* field = new DateField("Date (YYYY-MM-DD) *", &form);
    field->setDate(QDate(2026, 3, 15));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(field->isoText(), "2026-03-15");

    QSignalSpy changed(field, &DateField::dateChanged);
    // Focus given to the field must pass on to its inner editor, which then receives the keys.
    field->setFocus();
    QDateEdit* edit = field->editor();
    EXPECT_TRUE(edit->hasFocus());
    // Year, month and day are typed section by section; the hyphens are the field's own.
    edit->setSelectedSection(QDateTimeEdit::YearSection);
    QTest::keyClicks(edit, "2025");
    QTest::keyClick(edit, Qt::Key_Right);
    // Each section is selected outright, so the test does not depend on where the cursor moves
    // after typing.
    edit->setSelectedSection(QDateTimeEdit::MonthSection);
    QTest::keyClicks(edit, "12");
    edit->setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClicks(edit, "31");
    EXPECT_EQ(field->date(), QDate(2025, 12, 31));
    EXPECT_EQ(field->isoText(), "2025-12-31");
    // Typing can pass through dates in between, so the exact number of signals is left open.
    EXPECT_GE(changed.count(), 1);

    // Letters and a day the month does not have leave a real date in the field.
    edit->setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClicks(edit, "ab");
    EXPECT_EQ(field->date(), QDate(2025, 12, 31));
    edit->setSelectedSection(QDateTimeEdit::MonthSection);
    // The field held 31 December 2025. February 2025 has 28 days, so the day must come down once
    // Tab ends the edit.
    QTest::keyClicks(edit, "02");
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_TRUE(field->date().isValid());
    EXPECT_EQ(field->date().month(), 2);
    EXPECT_LE(field->date().day(), 28);
}

TEST_F(DateFieldTest, TheCalendarDropsDownAndAPickedDayIsTheDate) {
    QWidget form;
    auto* field = new DateField("Date", &form);
    field->setDate(QDate(2026, 3, 15));
    field->setError("Date required");
    EXPECT_EQ(field->error(), "Date required");
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    QDateEdit* edit = field->editor();
    EXPECT_TRUE(edit->calendarPopup());
    QCalendarWidget* calendar = edit->calendarWidget();
    ASSERT_NE(calendar, nullptr);
    // A real click selects the day and emits clicked, so both are done here without opening the
    // list.
    calendar->setSelectedDate(QDate(2026, 3, 2));
    emit calendar->clicked(QDate(2026, 3, 2));
    EXPECT_EQ(field->date(), QDate(2026, 3, 2));
    EXPECT_EQ(field->error(), "") << "a new date clears the old message";
}
