/*
 * Opens a sheet over a shown window 1000 pixels high, then drags its handle with simulated mouse
 * events and checks, after each move, the share of the window's height it takes.
 */
#include "core/widgets/sheet.h"
#include "support/platform_fixture.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {
class SheetTest : public PlatformFixture {};
} // namespace

TEST_F(SheetTest, OpensAtSeventyPercentAndItsHandleResizesItBetweenFortyAndNinety) {
    QWidget window;
    window.resize(500, 1000);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    Sheet sheet(&window);
    sheet.open();
    EXPECT_DOUBLE_EQ(sheet.share(), 0.7);
    EXPECT_EQ(sheet.height(), 700);
    EXPECT_EQ(sheet.width(), 500);
    EXPECT_EQ(sheet.geometry().bottom(), window.geometry().bottom());

    QWidget* handle = sheet.handle();
    const QPoint grip = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, {}, grip);
    QTest::mouseMove(handle, grip - QPoint(0, 100));
    // The tolerance of 0.002 allows two pixels of rounding in 1000.
    EXPECT_NEAR(sheet.share(), 0.8, 0.002) << "dragged up 100 of 1000 pixels";
    // 600 pixels is 0.6 of the height, more than the 0.5 between the limits, so this move and the
    // next each end at a limit from any share.
    QTest::mouseMove(handle, grip - QPoint(0, 600));
    EXPECT_DOUBLE_EQ(sheet.share(), Sheet::maximumShare);
    QTest::mouseMove(handle, grip + QPoint(0, 600));
    EXPECT_DOUBLE_EQ(sheet.share(), Sheet::minimumShare);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, grip + QPoint(0, 600));
    // Releasing keeps the share: 0.4 of 1000 pixels.
    EXPECT_EQ(sheet.height(), 400);
}
