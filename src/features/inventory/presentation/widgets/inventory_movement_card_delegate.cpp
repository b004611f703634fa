/*
 * Draws the lower part of a movement card, the chips and the remarks, and tells the base how high
 * it is. Height, painting and tooltip all take their geometry from chipRects(), remarksTop() and
 * remarksLines(), which keeps the reserved space equal to what is drawn. These helpers measure
 * from the body's top left, and painting shifts the results to the card's place.
 */
#include "features/inventory/presentation/widgets/inventory_movement_card_delegate.h"

#include "core/theme/app_theme.h"
#include "core/widgets/badge_delegate.h"
#include "features/inventory/presentation/models/inventory_movement_table_model.h"

#include <QPainter>

namespace {
using Model = InventoryMovementTableModel;
constexpr int chipGap = 6;
constexpr int bodyGap = 8;

QFont chipFont() {
    return AppTheme::current().textStyle(AppTheme::TextRole::labelSmall).font();
}

// Wrapping, line height and drawing all use this font; measuring with another would make lines
// overrun or overlap.
QFont remarksFont() {
    QFont font = AppTheme::current().textStyle(AppTheme::TextRole::bodySmall).font();
    font.setItalic(true);
    return font;
}
} // namespace

InventoryMovementCardDelegate::InventoryMovementCardDelegate(CardListView* view)
    : CardDelegate(cardLayout(), view) {}

// Static because the page needs the layout to create the card list, before there is a delegate.
CardLayout InventoryMovementCardDelegate::cardLayout() {
    CardLayout layout;
    layout.leading = Model::DirectionIconColumn;
    layout.title = Model::ProductColumn;
    layout.subtitle = Model::SkuColumn;
    layout.trailing = Model::QuantityColumn;
    return layout;
}

// Chips fill a row from the left and wrap when the next one does not fit. At width 200, chips of
// 90 and 80 stand at 0 and 96; one of 70 would start at 182 and end at 252, so it opens a new row.
QList<QRect> InventoryMovementCardDelegate::chipRects(const QStringList& chips, int width) const {
    const QFontMetrics metrics(chipFont());
    const int height = metrics.height() + 6;
    QList<QRect> rects;
    int left = 0;
    int top = bodyGap;
    for (const QString& chip : chips) {
        const int chipWidth = qMin(width, metrics.horizontalAdvance(chip) + 20);
        // The first chip of a row never wraps, so one as wide as the card leaves no empty row
        // above it.
        if (left > 0 && left + chipWidth > width) {
            left = 0;
            top += height + chipGap;
        }
        rects.append(QRect(left, top, chipWidth, height));
        left += chipWidth + chipGap;
    }
    return rects;
}

int InventoryMovementCardDelegate::remarksTop(const QModelIndex& index, int width) const {
    const QList<QRect> rects = chipRects(index.data(Model::ChipsRole).toStringList(), width);
    // QRect::bottom() is the last row inside the rectangle, hence the 1. A last chip at top 8 and
    // 20 high has its bottom at 27, which puts the remarks at 36; without chips they start at 8.
    return (rects.isEmpty() ? 0 : rects.last().bottom() + 1) + bodyGap;
}

QStringList InventoryMovementCardDelegate::remarksLines(const QModelIndex& index, int width,
                                                        bool* cut) const {
    bool left = false;
    const QString remarks = index.data(Model::CardRemarksRole).toString();
    const QStringList lines =
        remarks.isEmpty() ? QStringList() : wrapLines(remarks, remarksFont(), width, true, &left);
    // Written for empty remarks too, as false, so the caller's flag is always set.
    if (cut)
        *cut = left;
    return lines;
}

// Without remarks the gap above them is taken off again: 36 becomes 28, and a card without chips
// gets 0. With two lines of 15 the body is 36 + 30 = 66 high.
int InventoryMovementCardDelegate::bodyHeight(const QModelIndex& index, int width) const {
    const QStringList lines = remarksLines(index, width);
    if (lines.isEmpty())
        return remarksTop(index, width) - bodyGap;
    return remarksTop(index, width) + static_cast<int>(lines.size()) * QFontMetrics(remarksFont()).height();
}

void InventoryMovementCardDelegate::paintBody(QPainter* painter, const QRect& rect,
                                              const QModelIndex& index) const {
    const AppTheme theme = AppTheme::current();
    const QStringList chips = index.data(Model::ChipsRole).toStringList();
    const QList<QRect> rects = chipRects(chips, rect.width());
    const bool scrapped = index.data(Model::ScrappedRole).toBool();
    for (qsizetype i = 0; i < chips.size(); ++i) {
        const QString& chip = chips.at(i);
        CellTone tone = CellTone::muted;
        // The condition chip is known only by this prefix, so it has to match the text the model
        // puts in its chips.
        if (chip.startsWith(QStringLiteral("Condition: ")))
            tone = scrapped ? CellTone::error : CellTone::success;
        BadgeDelegate::paintBadge(painter, rects.at(i).translated(rect.topLeft()), Qt::AlignLeft, chip,
                                  theme.toneColor(tone), chipFont());
    }
    const QFont font = remarksFont();
    const int height = QFontMetrics(font).height();
    painter->setFont(font);
    painter->setPen(theme.color(AppTheme::ColorRole::hint));
    QRect line(rect.left(), rect.top() + remarksTop(index, rect.width()), rect.width(), height);
    for (const QString& text : remarksLines(index, rect.width())) {
        painter->drawText(line, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        line.translate(0, height);
    }
}

QString InventoryMovementCardDelegate::bodyToolTip(const QModelIndex& index, const QRect& rect,
                                                   const QPoint& pos) const {
    bool cut = false;
    // Called for the flag alone; the lines are not needed.
    remarksLines(index, rect.width(), &cut);
    // Only remarks that were cut get a tooltip, and only from their first line down, not over the
    // chips.
    if (!cut || pos.y() < rect.top() + remarksTop(index, rect.width()))
        return QString();
    return index.data(Model::CardRemarksRole).toString();
}
