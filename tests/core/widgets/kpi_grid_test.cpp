/*
 * Lays out grids of cards at exact pixel widths and compares the rectangles, then changes a badge
 * card and compares its labels, icon and tint. Step boundaries, gaps and aspect ratios are pinned
 * by numbers, while the height of a card without a fixed aspect comes from its own size hint, so
 * the font in use doesn't matter. The theme is set on the whole application, so teardown puts
 * light back for whatever runs next.
 */
#include "core/theme/app_theme.h"
#include "core/widgets/avatar.h"
#include "core/widgets/fit_text_label.h"
#include "core/widgets/kpi_card.h"
#include "core/widgets/kpi_grid.h"
#include "support/platform_fixture.h"

#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

namespace {
class KpiGridTest : public PlatformFixture {
protected:
    void TearDown() override {
        AppTheme::apply(*qApp, ThemeMode::light);
        PlatformFixture::TearDown();
    }

    // The grid is a child of `parent`, which deletes it, so the pointer is good for as long as
    // that widget lives.
    static KpiGrid* threeCards(QWidget* parent) {
        auto* grid = new KpiGrid(KpiGrid::threeInARow(), parent);
        for (int i = 0; i < 3; ++i)
            grid->addCard(new KpiCard(KpiCard::Layout::badge, QString("Card %1").arg(i), "₹ 0.00", "payments",
                                      Qt::darkGreen, "0 open invoices"));
        return grid;
    }
};
} // namespace

TEST_F(KpiGridTest, ThreeInARowFromSevenHundredOfTheWidthItFollows) {
    // 699 and 700 stand on either side of the step, so a boundary moved by one pixel shows.
    const struct {
        int width;
        int columns;
        int spacing;
    } cases[] = {{320, 1, 8}, {699, 1, 8}, {700, 3, 12}, {1400, 3, 12}};
    for (const auto& c : cases) {
        const KpiGrid::Step step = KpiGrid::stepFor(KpiGrid::threeInARow(), c.width);
        EXPECT_EQ(step.columns, c.columns) << c.width;
        EXPECT_EQ(step.spacing, c.spacing) << c.width;
    }

    // Own width: three side by side with gaps of 12, as high as the cards ask.
    QWidget screen;
    KpiGrid* grid = threeCards(&screen);
    const int cardHeight = grid->cards().at(0)->sizeHint().height();
    // A collapsed size hint would make the stacked and side-by-side rectangles below nearly alike,
    // so the test stops here.
    ASSERT_GT(cardHeight, 40);
    grid->setGeometry(0, 0, 724, grid->heightForWidth(724));
    screen.show();
    EXPECT_EQ(grid->cards().at(0)->geometry(), QRect(0, 0, 233, cardHeight));
    // (724 - 2 * 12) / 3 is 233.33, so a card is 233 wide. The third starts at 2 * (233.33 + 12) =
    // 490.67, rounded to 491, and so ends flush at 724.
    EXPECT_EQ(grid->cards().at(2)->geometry(), QRect(491, 0, 233, cardHeight));
    EXPECT_EQ(grid->heightForWidth(724), cardHeight);

    // Stacked 8 apart below 700.
    EXPECT_EQ(grid->heightForWidth(699), 3 * cardHeight + 2 * 8);
    grid->setGeometry(0, 0, 699, grid->heightForWidth(699));
    EXPECT_EQ(grid->cards().at(1)->geometry(), QRect(0, cardHeight + 8, 699, cardHeight));

    // Following the window's width: a 640 px grid in a 700 px window puts the cards in a row, and a
    // window narrowed to 699 stacks them.
    QWidget window;
    window.resize(700, 400);
    window.show();
    grid->setWidthSource(&window);
    grid->setGeometry(0, 0, 640, grid->heightForWidth(640));
    EXPECT_EQ(grid->cards().at(1)->geometry().top(), 0);
    // The grid's own geometry stays as it was: the window's resize alone has to lay the cards out
    // again.
    window.resize(699, 400);
    EXPECT_EQ(grid->cards().at(1)->geometry().top(), cardHeight + 8);
    // The step is chosen from the source's 699, even though the width asked about is 640.
    EXPECT_EQ(grid->heightForWidth(640), 3 * cardHeight + 16);
}

// A policy can fix each step's own aspect: two cards 1.5 times as wide as high below 700, four at 1.8
// from 700, 8 pixels apart.
TEST_F(KpiGridTest, AStepsOwnAspectRatioSetsTheCardHeight) {
    const KpiGrid::Policy policy{{{0, 2, 8, 1.5}, {700, 4, 8, 1.8}}, true};
    QWidget screen;
    auto* grid = new KpiGrid(policy, &screen);
    for (int i = 0; i < 4; ++i)
        grid->addCard(new KpiCard(QString("Card %1").arg(i), "₹0.00", "outbox", Qt::darkBlue));
    screen.show();
    grid->setGeometry(0, 0, 698, grid->heightForWidth(698));
    // (698 - 8) / 2 gives 345, 345 / 1.5 gives 230, and the second card starts at 345 + 8.
    EXPECT_EQ(grid->cards().at(1)->geometry(), QRect(353, 0, 345, 230));
    EXPECT_EQ(grid->heightForWidth(698), 2 * 230 + 8);
    grid->setGeometry(0, 0, 704, grid->heightForWidth(704));
    // (704 - 3 * 8) / 4 gives 170, 170 / 1.8 = 94.4 rounds to 94, and the fourth card starts at 3
    // * (170 + 8).
    EXPECT_EQ(grid->cards().at(3)->geometry(), QRect(534, 0, 170, 94));
    EXPECT_EQ(grid->heightForWidth(704), 94);
}

TEST_F(KpiGridTest, BadgeCardIsSetInPlaceAndFollowsTheTheme) {
    AppTheme::apply(*qApp, ThemeMode::light);
    QWidget page;
    auto& card = *new KpiCard(KpiCard::Layout::badge, "Net Receivable / (Payable)", "₹ 0.00", "trending_up",
                              QColor(0xFF2563EB), QString(), &page);
    // An empty subtitle gets no label. setSubtitle makes one later, so the pointer is null until
    // then.
    EXPECT_EQ(card.subtitleLabel(), nullptr);
    FitTextLabel* value = card.valueLabel();
    Avatar* badge = card.badge();
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(card.iconLabel(), nullptr);

    card.setValue("(₹ 150.00)");
    card.setSubtitle("Net Payable Position");
    card.setAccent("trending_down", QColor(0xFFDC2626));
    // The same widgets, set in place.
    EXPECT_EQ(card.valueLabel(), value);
    EXPECT_EQ(card.badge(), badge);
    EXPECT_EQ(value->text(), "(₹ 150.00)");
    ASSERT_NE(card.subtitleLabel(), nullptr);
    EXPECT_EQ(card.subtitleLabel()->text(), "Net Payable Position");
    EXPECT_EQ(card.subtitleLabel()->textFormat(), Qt::PlainText);
    EXPECT_EQ(badge->look().icon, "trending_down");
    EXPECT_EQ(badge->look().foreground, QColor(0xFFDC2626));
    EXPECT_EQ(card.accent(), QColor(0xFFDC2626));
    EXPECT_TRUE(card.styleSheet().contains(AppTheme::css(QColor(0xFFDC2626), 0.07)))
        << "tinted with the accent";

    AppTheme::apply(*qApp, ThemeMode::dark);
    // Pending events are delivered before the style sheet is read again; the accent stays and its
    // tint goes from 0.07 to 0.16.
    QApplication::processEvents();
    EXPECT_TRUE(card.styleSheet().contains(AppTheme::css(QColor(0xFFDC2626), 0.16)));
}
