/*
 * Lays out and paints an invoice card. cardLayout() assigns model columns to the parts of the
 * card, bodyHeight() reserves the space below them and paintBody() fills it, so a change to the
 * rows in one of the last two needs the same change in the other.
 */
#include "features/sales/presentation/widgets/sale_invoice_card_delegate.h"

#include "features/sales/presentation/models/sales_invoice_table_model.h"

namespace {
using Model = SalesInvoiceTableModel;
} // namespace

SaleInvoiceCardDelegate::SaleInvoiceCardDelegate(CardListView* view)
    : DocumentCardDelegate(cardLayout(), view) {}

CardLayout SaleInvoiceCardDelegate::cardLayout() {
    CardLayout layout;
    layout.leading = Model::IconColumn;
    layout.title = Model::InvoiceColumn;
    layout.trailing = Model::TotalColumn;
    layout.subtitle = Model::SubtitleColumn;
    layout.badge = Model::ModeColumn;
    return layout;
}

int SaleInvoiceCardDelegate::bodyHeight(const QModelIndex& index, int width) const {
    Q_UNUSED(width);
    int height = rowHeight;
    if (!isExpanded(index))
        return height;
    // The lines are asked for only past the early return, so measuring a collapsed card does not
    // request them.
    height += gap + rowHeight + linesHeight(index.data(Model::LineNamesRole).toStringList().size());
    // One row per amount label: four labels add the gap and four row heights.
    height += gap + int(index.data(Model::AmountLabelsRole).toStringList().size()) * rowHeight;
    return height;
}

void SaleInvoiceCardDelegate::paintBody(QPainter* painter, const QRect& rect,
                                        const QModelIndex& index) const {
    // Each paint helper answers the top of the next part, so the order of these calls is the order
    // on the card.
    int top = paintCount(painter, rect, rect.top(), index.data(Model::ItemCountRole).toString());
    if (!isExpanded(index))
        return;
    top = paintHeading(painter, rect, top + gap, QStringLiteral("Items Purchased:"));
    top = paintLines(painter, rect, top, index.data(Model::LineNamesRole).toStringList(),
                     index.data(Model::LineAmountsRole).toStringList());
    top = paintDivider(painter, rect, top);
    paintAmountRows(painter, rect, top, index.data(Model::AmountLabelsRole).toStringList(),
                    index.data(Model::AmountTextsRole).toStringList(), CellTone::success, false);
}
