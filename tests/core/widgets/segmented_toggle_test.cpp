#include "core/widgets/segmented_toggle.h"
#include "support/platform_fixture.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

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
