/*
 * Takes one NoticeBox from icon and text alone to all its parts and back, checking after the
 * changes which labels are visible and that their format is plain text.
 */
#include "core/widgets/notice_box.h"
#include "support/platform_fixture.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace {
class NoticeBoxTest : public PlatformFixture {};
} // namespace

TEST_F(NoticeBoxTest, ShowsOnlyThePartsItIsGivenAsPlainText) {
    NoticeBox box(NoticeBox::TextStyle::headline);
    box.setAccent(QColor(0xFFD32F2F));
    box.setIcon(QStringLiteral("account_balance_wallet"));
    box.setText(QStringLiteral("₹0.01"));
    box.show();
    EXPECT_FALSE(box.captionLabel()->isVisible());
    EXPECT_FALSE(box.tagLabel()->isVisible());

    box.setCaption(QStringLiteral("ESTIMATED NET TAX PAYABLE (IN CASH)"));
    box.setTag(QStringLiteral("<b>Liability</b> to Govt"));
    EXPECT_TRUE(box.captionLabel()->isVisible());
    EXPECT_TRUE(box.tagLabel()->isVisible());
    for (const QLabel* label : {box.captionLabel(), box.textLabel(), box.tagLabel()})
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
    // The accent 0xFFD32F2F splits into red 211 and green and blue 47, the numbers the style sheet
    // must carry.
    EXPECT_TRUE(box.styleSheet().contains(QStringLiteral("rgba(211, 47, 47")));

    box.setTag(QString());
    EXPECT_FALSE(box.tagLabel()->isVisible());
}
