/*
 * Opens drop-down lists with the keyboard in a real window and counts the rows that can be seen,
 * for short and long lists, for several chosen entries, and for boxes near the top or bottom. Both
 * the form's own field and a plain QComboBox go through the same steps, since from the box onwards
 * the test treats them alike.
 */
#include "core/theme/app_theme.h"
#include "core/widgets/form_dropdown_field.h"
#include "support/open_list.h"
#include "support/platform_fixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPixmap>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {
class DropDownRowsTest : public PlatformFixture {
protected:
    // The theme is shared by the whole application, so it is set here and not taken from whichever
    // test ran before.
    void SetUp() override {
        PlatformFixture::SetUp();
        AppTheme::apply(*qApp, ThemeMode::light);
    }
};

} // namespace

// A drop-down opened from the keyboard shows all its entries, or eight of a longer list, whatever
// entry was chosen before and wherever the box sits in the window.
TEST_F(DropDownRowsTest, AnOpenListShowsEveryEntryOrAtLeastEight) {
    // One layout to try: how many entries, the index of the chosen one, and whether the box is
    // pushed to the bottom of the window.
    struct Case {
        const char* name;
        int entries;
        int current;
        bool nearBottom;
    } cases[] = {{"three", 3, 0, false},
                 {"three, last chosen", 3, 2, false},
                 {"five near the bottom", 5, 1, true},
                 {"twenty", 20, 0, false},
                 {"twenty, one in the middle chosen", 20, 10, true},
                 {"a plain box of 53 keys", 53, 30, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        window.resize(1366, 768);
        auto* column = new QVBoxLayout(&window);
        if (c.nearBottom)
            column->addStretch();
        // The form's drop-down, or a box of Qt's own (the shortcut editor's key list).
        QComboBox* box = nullptr;
        // Only the row with 53 entries takes the plain box.
        if (c.entries < 50) {
            auto* field = new FormDropdownField(QStringLiteral("Payment"), &window);
            QList<FormDropdownField::Choice> choices;
            for (int i = 0; i < c.entries; ++i)
                choices.append({QStringLiteral("Entry %1").arg(i + 1), i});
            // Each entry's value is its index, so the index in the case also serves as the value
            // to choose.
            field->setChoices(choices, c.current);
            column->addWidget(field);
            box = field->comboBox();
        } else {
            box = new QComboBox(&window);
            for (int i = 0; i < c.entries; ++i)
                box->addItem(QStringLiteral("Key %1").arg(i + 1));
            box->setCurrentIndex(c.current);
            column->addWidget(box);
        }
        if (!c.nearBottom)
            column->addStretch();
        window.show();
        window.activateWindow();
        // A window that is not active gives its box no keyboard focus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        box->setFocus();
        QTest::keyClick(box, Qt::Key_F4);
        QAbstractItemView* list = box->view();
        ASSERT_TRUE(list->isVisible());
        // Gives the opened list time to settle its size and scroll position before rows are
        // counted.
        QTest::qWait(50);
        // A list of 3 must show 3 and a list of 20 at least 8. The sizes are printed because a
        // failure is hard to picture without them.
        EXPECT_GE(OpenList::visibleRows(list), qMin(c.entries, 8))
            << list->viewport()->width() << "x" << list->viewport()->height() << " row 0 at "
            << list->visualRect(list->model()->index(0, 0)).y() << "+"
            << list->visualRect(list->model()->index(0, 0)).height() << " window "
            << list->window()->height();
        // Keeps the list from meeting the row count by growing taller than the usable screen.
        EXPECT_LE(list->window()->height(), window.screen()->availableGeometry().height());
        if (c.entries == 20 && !c.nearBottom) {
            // Saving a picture does not create the folder, so it is made first.
            QDir().mkpath(QStringLiteral(RETAIL_BINARY_DIR "/screenshots"));
            list->window()->grab().save(QStringLiteral(RETAIL_BINARY_DIR "/screenshots/drop_down_open.png"));
        }
        box->hidePopup();
    }
}
