/*
 * Sends a press, a move and a release to a new PullToRefreshArea for each case and counts the
 * refreshRequested signals. A refresh takes three things together: the left button, an unscrolled
 * area and a downward pull of at least pullDistance.
 */
#include "core/widgets/pull_to_refresh_area.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

TEST(PullToRefreshAreaTest, OnlyALongEnoughPullFromTheTopAsksForARefresh) {
    struct Case {
        const char* name;
        int scrolledTo;
        Qt::MouseButton button;
        int pull;
        bool refreshes;
    } cases[] = {
        {"full pull at the top", 0, Qt::LeftButton, PullToRefreshArea::pullDistance + 20, true},
        {"exactly the distance", 0, Qt::LeftButton, PullToRefreshArea::pullDistance, true},
        {"too short", 0, Qt::LeftButton, PullToRefreshArea::pullDistance - 1, false},
        {"upwards", 0, Qt::LeftButton, -PullToRefreshArea::pullDistance - 20, false},
        {"scrolled down", 50, Qt::LeftButton, PullToRefreshArea::pullDistance + 20, false},
        {"right button", 0, Qt::RightButton, PullToRefreshArea::pullDistance + 20, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PullToRefreshArea area;
        auto* content = new QWidget;
        // Taller than the 400 high area, so the scroll bar has a range; without one, setValue(50)
        // would be clamped to 0 and the scrolled case would start at the top.
        content->setMinimumHeight(2000);
        area.setWidget(content);
        area.setWidgetResizable(true);
        area.resize(300, 400);
        area.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
        area.verticalScrollBar()->setValue(c.scrolledTo);
        QSignalSpy refreshes(&area, &PullToRefreshArea::refreshRequested);

        const QPoint start(150, 200);
        QTest::mousePress(area.viewport(), c.button, Qt::NoModifier, start);
        // Half the pull here, the whole at the release: in the exact case only the release
        // position reaches pullDistance.
        QTest::mouseMove(area.viewport(), start + QPoint(0, c.pull / 2));
        QTest::mouseRelease(area.viewport(), c.button, Qt::NoModifier, start + QPoint(0, c.pull));

        EXPECT_EQ(refreshes.count(), c.refreshes ? 1 : 0);
    }
}
