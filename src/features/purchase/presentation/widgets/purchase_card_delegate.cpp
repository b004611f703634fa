/*
 * Draws the body of a bill's card from the card columns of its row and works out how tall it is.
 * bodyHeight() and paintBody() go through the same parts in the same order, so a change to one
 * needs its match in the other.
 */
#include "features/purchase/presentation/widgets/purchase_card_delegate.h"

#include "features/purchase/presentation/models/purchase_table_model.h"

namespace {
using Column = PurchaseTableModel::Column;

QStringList entriesOf(const QModelIndex& index) {
    return index.siblingAtColumn(Column::cardItems).data().toStringList();
}
} // namespace

PurchaseCardDelegate::PurchaseCardDelegate(CardListView* view) : DocumentCardDelegate(cardLayout(), view) {}

CardLayout PurchaseCardDelegate::cardLayout() {
    CardLayout layout;
    layout.leading = Column::cardIcon;
    layout.title = Column::invoice;
    layout.badge = Column::status;
    layout.subtitle = Column::cardLine;
    layout.trailing = Column::total;
    return layout;
}

// A bill without lines has nothing to expand.
bool PurchaseCardDelegate::hasDetails(const QModelIndex& index) const {
    return !entriesOf(index).isEmpty();
}

// Collapsed, the count row is the whole height. Expanded, a bill of three lines takes two rows,
// one gap and linesHeight(3).
int PurchaseCardDelegate::bodyHeight(const QModelIndex& index, int width) const {
    Q_UNUSED(width);
    int height = rowHeight;
    if (!isExpanded(index))
        return height;
    return height + gap + rowHeight + linesHeight(entriesOf(index).size());
}

void PurchaseCardDelegate::paintBody(QPainter* painter, const QRect& rect, const QModelIndex& index) const {
    int top =
        paintCount(painter, rect, rect.top(), index.siblingAtColumn(Column::itemCount).data().toString());
    if (!isExpanded(index))
        return;
    top = paintHeading(painter, rect, top + gap, QStringLiteral("Line Items Purchased:"));
    // Each entry is the line's name and amount, split by a tab.
    QStringList names;
    QStringList amounts;
    // What follows the first tab is the amount. An entry without a tab would give an empty one, so
    // both lists keep the same length.
    for (const QString& entry : entriesOf(index)) {
        names << entry.section(QLatin1Char('\t'), 0, 0);
        amounts << entry.section(QLatin1Char('\t'), 1);
    }
    paintLines(painter, rect, top, names, amounts);
}
