/*
 * Paints the body of a credit note's card and works out how tall it is. cardLayout() names the
 * model columns for the card's head, while the body reads its text from the model's roles.
 * bodyHeight() adds up the same blocks that paintBody() draws from top to bottom, so a row added
 * to one must be added to the other. Both stop after the first row for a collapsed card, and both
 * ask stacked() which arrangement the lines take.
 */
#include "features/sales/presentation/widgets/sales_return_card_delegate.h"

#include "core/theme/app_theme.h"
#include "core/widgets/badge_delegate.h"
#include "core/widgets/cell_delegate.h"
#include "features/sales/presentation/models/sales_return_table_model.h"

#include <QPainter>

namespace {
using Model = SalesReturnTableModel;
using Role = AppTheme::ColorRole;
using Text = AppTheme::TextRole;

// Text width plus 20 pixels of room, so text 60 wide gives a badge of 80. Without text the width
// is 0, so a missing badge takes nothing from the text beside it.
int badgeWidth(const QString& text, const QFont& font) {
    return text.isEmpty() ? 0 : QFontMetrics(font).horizontalAdvance(text) + 20;
}
} // namespace

SalesReturnCardDelegate::SalesReturnCardDelegate(CardListView* view)
    : DocumentCardDelegate(cardLayout(), view) {}

// Static, because the returns view needs the layout to construct the card list before a delegate
// exists; the delegate's own constructor passes the same layout to its base.
CardLayout SalesReturnCardDelegate::cardLayout() {
    CardLayout layout;
    layout.leading = Model::IconColumn;
    layout.title = Model::ReturnColumn;
    layout.trailing = Model::RefundTextColumn;
    layout.subtitle = Model::SubtitleColumn;
    layout.badge = Model::StatusColumn;
    return layout;
}

// Every row has a fixed height, so the width plays no part. With R for rowHeight and G for gap, an
// expanded note with two unstacked lines and no remarks takes R + 4, then G + 5R, then 2G + 3R, in
// all 9R + 3G + 4; stacked, the two lines add 2R more.
int SalesReturnCardDelegate::bodyHeight(const QModelIndex& index, int width) const {
    Q_UNUSED(width);
    int height = rowHeight + 4;
    if (!isExpanded(index))
        return height;
    if (!index.data(Model::RemarksRole).toString().isEmpty())
        height += gap + rowHeight + 8;
    const auto lines = index.data(Model::LineNamesRole).toStringList().size();
    height += gap + rowHeight + int(lines) * (stacked() ? 3 : 2) * rowHeight;
    height += gap + 3 * rowHeight + gap;
    return height;
}

void SalesReturnCardDelegate::paintBody(QPainter* painter, const QRect& rect,
                                        const QModelIndex& index) const {
    const AppTheme theme = AppTheme::current();
    const QFont small = theme.textStyle(Text::bodySmall).font();
    const QFont body = theme.textStyle(Text::bodyMedium).font();
    const QFont badgeFont = theme.textStyle(Text::labelSmall).font();
    QFont bold = body;
    bold.setWeight(QFont::Bold);
    int top = rect.top();

    // The return date, the condition badge and the line count.
    const QRect first(rect.left(), top, rect.width(), rowHeight + 4);
    const QString count = index.data(Model::ItemCountRole).toString();
    const int countWidth = QFontMetrics(small).horizontalAdvance(count);
    const QString condition = index.data(Model::ConditionBadgeRole).toString();
    const int conditionWidth = badgeWidth(condition, badgeFont);
    // The date whole when it fits, the condition badge after it, the count at the right.
    const QString date = index.data(Model::DateLineRole).toString();
    // The 16 is a gap of 8 on each side of the badge. In a row 300 wide with a count of 40 and a
    // badge of 80, the date gets at most 164; the badge then has 300 - 172 - 48 = 80 left.
    const int dateWidth =
        qMin(QFontMetrics(small).horizontalAdvance(date), first.width() - countWidth - conditionWidth - 16);
    CellDelegate::paintLine(painter, QRect(first.left(), first.top(), dateWidth, first.height()), small,
                            theme.color(Role::hint), date);
    if (!condition.isEmpty()) {
        const bool good = condition.startsWith(QStringLiteral("Good"));
        BadgeDelegate::paintBadge(painter, first.adjusted(dateWidth + 8, 0, -(countWidth + 8), 0),
                                  Qt::AlignLeft, condition,
                                  theme.toneColor(good ? CellTone::success : CellTone::error), badgeFont);
    }
    CellDelegate::paintLine(painter, first, small, theme.color(Role::hint), count, Qt::AlignRight);
    // QRect::bottom() is the last pixel row inside the rectangle, hence the 1 to reach the row
    // below.
    top = first.bottom() + 1;
    if (!isExpanded(index))
        return;

    const QString remarks = index.data(Model::RemarksRole).toString();
    if (!remarks.isEmpty()) {
        top += gap;
        const QRect box(rect.left(), top, rect.width(), rowHeight + 8);
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(theme.color(Role::outline));
        painter->setBrush(theme.color(Role::surfaceContainerLow));
        // The half-pixel inset puts the outline on pixel centres, so antialiasing does not smear
        // it over two pixels.
        painter->drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        CellDelegate::paintLine(painter, box.adjusted(10, 0, -10, 0), small, theme.color(Role::onSurface),
                                remarks);
        top = box.bottom() + 1;
    }

    top = paintHeading(painter, rect, top + gap, QStringLiteral("Returned Items & Quantities:"));
    const QStringList names = index.data(Model::LineNamesRole).toStringList();
    const QStringList conditions = index.data(Model::LineConditionsRole).toStringList();
    const QStringList details = index.data(Model::LineDetailsRole).toStringList();
    const QStringList amounts = index.data(Model::LineAmountsRole).toStringList();
    const bool stack = stacked();
    // The names decide how many lines are drawn, as they do in bodyHeight(). The other lists are
    // read with value(), which gives an empty string where one is shorter.
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString lineCondition = conditions.value(i);
        // An exact match: any other text, an empty one included, takes the error tone.
        const QColor tone =
            theme.toneColor(lineCondition == QStringLiteral("GOOD") ? CellTone::success : CellTone::error);
        const int conditionPill = badgeWidth(lineCondition, badgeFont);
        if (stack) {
            CellDelegate::paintLine(painter,
                                    QRect(rect.left(), top, rect.width() - conditionPill - 8, rowHeight),
                                    bold, theme.color(Role::onSurface), names.at(i));
            BadgeDelegate::paintBadge(painter, QRect(rect.left(), top, rect.width(), rowHeight),
                                      Qt::AlignRight, lineCondition, tone, badgeFont);
            top += rowHeight;
            CellDelegate::paintLine(painter, QRect(rect.left(), top, rect.width(), rowHeight), small,
                                    theme.color(Role::hint), details.value(i));
            top += rowHeight;
            CellDelegate::paintLine(painter, QRect(rect.left(), top, rect.width(), rowHeight), small,
                                    theme.color(Role::secondary), QStringLiteral("Qty: ") + amounts.value(i));
            top += rowHeight;
        } else {
            const QString amount = amounts.value(i);
            const int amountWidth = qMin(rect.width() / 3, QFontMetrics(body).horizontalAdvance(amount));
            // The 24 is 12 before the badge and 12 after it: at 300 wide, with an amount of 60 and
            // a badge of 80, the name gets 136, the badge runs from 148 to 228 and the amount
            // starts at 240.
            const int textWidth = rect.width() - amountWidth - conditionPill - 24;
            CellDelegate::paintLine(painter, QRect(rect.left(), top, textWidth, rowHeight), bold,
                                    theme.color(Role::onSurface), names.at(i));
            CellDelegate::paintLine(painter, QRect(rect.left(), top + rowHeight, textWidth, rowHeight), small,
                                    theme.color(Role::hint), details.value(i));
            BadgeDelegate::paintBadge(painter,
                                      QRect(rect.left() + textWidth + 12, top, conditionPill, 2 * rowHeight),
                                      Qt::AlignLeft, lineCondition, tone, badgeFont);
            CellDelegate::paintLine(painter,
                                    QRect(rect.right() - amountWidth + 1, top, amountWidth, 2 * rowHeight),
                                    body, theme.color(Role::secondary), amount, Qt::AlignRight);
            top += 2 * rowHeight;
        }
        painter->setPen(theme.color(Role::divider));
        painter->drawLine(rect.left(), top, rect.right(), top);
    }

    paintAmountRows(painter, rect, top + gap, index.data(Model::AmountLabelsRole).toStringList(),
                    index.data(Model::AmountTextsRole).toStringList(), CellTone::warning, true);
}
