/*
 * Paints the movement type, and the condition if there is one, as pills in a table cell, and
 * reports the width they need. paint() chooses between one pill, two side by side and two stacked.
 * sizeHint() and cutsOrWraps() share pillsWidth(), so the width asked for and the test for a cut
 * cell rest on the same measure.
 */
#include "features/inventory/presentation/widgets/movement_type_cell_delegate.h"

#include "core/theme/app_theme.h"
#include "core/widgets/badge_delegate.h"
#include "features/inventory/presentation/models/inventory_movement_table_model.h"

#include <QPainter>

using Model = InventoryMovementTableModel;

MovementTypeCellDelegate::MovementTypeCellDelegate(QObject* parent) : CellDelegate(parent) {}

void MovementTypeCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
    // initStyleOption() fills in the option from the index, so it works on a copy of the constant
    // one.
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    paintBackground(painter, opt, index);
    const AppTheme theme = AppTheme::current();
    const QRect area = opt.rect.adjusted(padding, 0, -padding, 0);
    const QString type = index.data(Qt::DisplayRole).toString();
    const QString condition = index.data(Model::SecondLineRole).toString();
    const QFont font = theme.textStyle(AppTheme::TextRole::labelMedium).font();
    const QFont small = theme.textStyle(AppTheme::TextRole::labelSmall).font();
    const auto tone = index.data(TableModelBase::StateRole).value<CellTone>();
    const int typeWidth = QFontMetrics(font).horizontalAdvance(type) + BadgeDelegate::pillPadding;
    // Without a condition the type has the whole cell and the larger font.
    if (condition.isEmpty()) {
        BadgeDelegate::paintBadge(painter, area, Qt::AlignLeft, type, theme.toneColor(tone), font);
        return;
    }
    const bool scrapped = index.data(Model::ScrappedRole).toBool();
    const QColor conditionColor = theme.toneColor(scrapped ? CellTone::error : CellTone::success);
    const int conditionWidth = QFontMetrics(small).horizontalAdvance(condition) + BadgeDelegate::pillPadding;
    // With pills of 70 and 60 the pair needs 70 + 6 + 60 = 136 pixels: an area of 150 takes them
    // side by side, one of 130 stacks them.
    if (typeWidth + 6 + conditionWidth <= area.width()) {
        BadgeDelegate::paintBadge(painter, area, Qt::AlignLeft, type, theme.toneColor(tone), font);
        // Only the left edge moves, past the type pill and its gap, so the condition keeps the
        // rest of the area.
        BadgeDelegate::paintBadge(painter, area.adjusted(typeWidth + 6, 0, 0, 0), Qt::AlignLeft, condition,
                                  conditionColor, small);
        return;
    }
    // Too narrow for both side by side: the condition goes under the type.
    const int half = area.height() / 2;
    // Stacked, the type also takes the small font, as each pill has just half the height.
    // pillsWidth() measures it in that font for the same reason.
    BadgeDelegate::paintBadge(painter, QRect(area.left(), area.top(), area.width(), half), Qt::AlignLeft,
                              type, theme.toneColor(tone), small);
    // The lower part takes what is left of an odd height: 45 splits into 22 and 23.
    BadgeDelegate::paintBadge(painter,
                              QRect(area.left(), area.top() + half, area.width(), area.height() - half),
                              Qt::AlignLeft, condition, conditionColor, small);
}

// With a condition this is the wider of the two small texts plus the pill padding, not their sum,
// so a column at this width stacks the pills.
int MovementTypeCellDelegate::pillsWidth(const QModelIndex& index) {
    const AppTheme theme = AppTheme::current();
    const QString type = index.data(Qt::DisplayRole).toString();
    const QString condition = index.data(Model::SecondLineRole).toString();
    if (condition.isEmpty())
        return QFontMetrics(theme.textStyle(AppTheme::TextRole::labelMedium).font()).horizontalAdvance(type) +
               BadgeDelegate::pillPadding;
    const QFontMetrics small(theme.textStyle(AppTheme::TextRole::labelSmall).font());
    return qMax(small.horizontalAdvance(type), small.horizontalAdvance(condition)) +
           BadgeDelegate::pillPadding;
}

// The horizontal cell padding is added back because paint() takes it off both sides; the height
// stays the base's.
QSize MovementTypeCellDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    return {pillsWidth(index) + 2 * padding + roundingSlack, CellDelegate::sizeHint(option, index).height()};
}

bool MovementTypeCellDelegate::cutsOrWraps(const QStyleOptionViewItem& option,
                                           const QModelIndex& index) const {
    // The rounding slack is left out here, and an exact fit counts as whole. Stacked pills are not
    // reported either, since both can still be read in full.
    return pillsWidth(index) > option.rect.width() - 2 * padding;
}
