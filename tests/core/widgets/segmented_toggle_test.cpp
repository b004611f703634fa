#include "core/widgets/segmented_toggle.h"
#include "support/platform_fixture.h"

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {
class SegmentedToggleTest : public PlatformFixture {};
} // namespace

TEST_F(SegmentedToggleTest, APressReportsItsIndexAndTheOwnerSetsWhatIsCurrent) {
    SegmentedToggle toggle({QStringLiteral("B2B Invoices (3)"), QStringLiteral("B2C Summary (0)")});
    toggle.resize(400, 40);
    toggle.setCurrentIndex(0);
    toggle.show();
    QSignalSpy pressed(&toggle, &SegmentedToggle::indexPressed);

    QTest::mouseClick(toggle.button(1), Qt::LeftButton);
    ASSERT_EQ(pressed.size(), 1);
    EXPECT_EQ(pressed.at(0).at(0).toInt(), 1);
    EXPECT_TRUE(toggle.button(0)->isChecked()) << "nothing changes until the owner says so";
    EXPECT_FALSE(toggle.button(1)->isChecked());

    QTest::mouseClick(toggle.button(0), Qt::LeftButton);
    EXPECT_EQ(pressed.size(), 2);
    EXPECT_TRUE(toggle.button(0)->isChecked()) << "pressing the current one leaves it current";

    toggle.setCurrentIndex(7);
    EXPECT_FALSE(toggle.button(0)->isChecked());
    EXPECT_FALSE(toggle.button(1)->isChecked());
}

TEST_F(SegmentedToggleTest, LabelsAreCutToTheirButtons) {
    SegmentedToggle toggle({QStringLiteral("Rate-Wise (12)"), QStringLiteral("HSN Summary (4)")});
    toggle.resize(120, 40);
    toggle.show();
    toggle.setLabel(1, QStringLiteral("HSN Summary (40)"));
    EXPECT_EQ(toggle.label(1), QStringLiteral("HSN Summary (40)"));
    EXPECT_TRUE(toggle.button(1)->text().endsWith(QChar(0x2026))) << toggle.button(1)->text().toStdString();
}

// A wrapping toggle of the report's seven tables at the widths a window gives them: one row while every label
// fits whole, else as few rows as keep each whole, in order; a label is cut only when a row of its own cannot
// hold it.
TEST_F(SegmentedToggleTest, ChoicesTakeFurtherRowsBeforeALabelIsCut) {
    const QStringList labels = {"B2B Invoices (1)",      "B2C Large (0)", "B2C Summary (1)",
                                "HSN Summary (1)",       "Rate-Wise (1)", "Credit Notes (1)",
                                "Nil/Exempt/Non-GST (0)"};
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* toggle = new SegmentedToggle(labels);
    toggle->setWrapping(true);
    column->addWidget(toggle);
    column->addStretch();
    window.show();
    const int oneRow = toggle->sizeHint().width();
    const struct {
        int width;
        int rows;
        bool whole;
    } cases[] = {
        {oneRow + 40, 1, true},
        {oneRow - 40, 2, true},
        {oneRow / 2, 3, true},
        {120, 7, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        window.resize(c.width, 400);
        QApplication::processEvents();
        EXPECT_EQ(toggle->rowCount(), c.rows);
        EXPECT_EQ(toggle->height(), toggle->heightForWidth(toggle->width()))
            << "its layout gives it its rows";
        EXPECT_EQ(toggle->height(), 6 + c.rows * 34 + (c.rows - 1) * 3);
        int cut = 0;
        QRect previous;
        for (int i = 0; i < toggle->count(); ++i) {
            const QRect at = toggle->button(i)->geometry();
            EXPECT_TRUE(toggle->rect().contains(at)) << i;
            // In reading order: right of the one before on its row, or first on the next row.
            if (i > 0) {
                EXPECT_TRUE(at.top() == previous.top() ? at.left() > previous.right()
                                                       : at.top() > previous.bottom())
                    << i;
            }
            previous = at;
            cut += toggle->button(i)->text() == labels.at(i) ? 0 : 1;
        }
        if (c.whole)
            EXPECT_EQ(cut, 0);
        else
            EXPECT_GT(cut, 0);
    }
    // A toggle that does not wrap (a dialog's two choices) keeps its one row and cuts its labels.
    toggle->setWrapping(false);
    window.resize(oneRow / 2, 400);
    QApplication::processEvents();
    EXPECT_EQ(toggle->rowCount(), 1);
    EXPECT_EQ(toggle->height(), 40);
    EXPECT_TRUE(toggle->button(6)->text().endsWith(QChar(0x2026))) << toggle->button(6)->text().toStdString();
}
