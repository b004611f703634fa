/*
 * Paints the expandable part of a product card: a divider, a heading and the text of each batch.
 * The product comes out of the model's row role. hasDetails() reads it to see whether there are
 * batches, and batchLines() turns them into the texts that both bodyHeight() and paintBody() work
 * from. Those two must agree on the number of lines and on the gaps, because the height is
 * reserved before the painting and the painting does not measure it again.
 */
#include "features/product/presentation/widgets/product_card_delegate.h"

#include "core/models/product.h"
#include "core/models/table_model_base.h"
#include "core/theme/app_theme.h"
#include "core/utils/number_format.h"
#include "core/widgets/card_list_view.h"
#include "core/widgets/cell_delegate.h"
#include "features/product/presentation/models/product_table_model.h"

#include <QPainter>

namespace {
using Role = AppTheme::ColorRole;
using Text = AppTheme::TextRole;

// Spent in two halves around the divider, 4 pixels above it and 4 below. Keep it even: with 9, the
// integer halves would add up to 8 while bodyHeight() reserves 9.
constexpr int headingGap = 8;
} // namespace

ProductCardDelegate::ProductCardDelegate(CardLayout layout, CardListView* view)
    : CardDelegate(std::move(layout), view) {}

QList<ProductCardDelegate::BatchLine> ProductCardDelegate::batchLines(const QModelIndex& index) {
    const Product product = index.data(TableModelBase::RowRole).value<Product>();
    // The cast gives null when the index belongs to another kind of model, a proxy for instance;
    // the rupee sign is used then.
    const auto* model = qobject_cast<const ProductTableModel*>(index.model());
    const QString symbol = (model ? model->currencySymbol() : QStringLiteral("₹")) + QLatin1Char(' ');
    QList<BatchLine> lines;
    for (const ProductBatch& batch : product.batches) {
        BatchLine line;
        line.primary = batch.isPrimary == 1;
        line.lead = QStringLiteral("• ") + batch.batchNumber;
        if (line.primary)
            line.lead += QStringLiteral(" (Primary)");
        if (batch.expiryDate)
            line.lead += QStringLiteral(" Exp: ") + *batch.expiryDate;
        line.trail = QStringLiteral("Cost: ") + symbol + NumberFormat::money(batch.costPrice) +
                     QStringLiteral(" | Sell: ") + symbol + NumberFormat::money(batch.sellingPrice) +
                     QStringLiteral(" | Stock: ") + NumberFormat::decimal(batch.currentStock);
        lines.append(line);
    }
    return lines;
}

bool ProductCardDelegate::stacked() const {
    // Measured on the whole window, not on the card, so a narrow card in a wide window keeps one
    // line per batch.
    return view()->window()->width() < stackBelowWindowWidth;
}

bool ProductCardDelegate::expanded(const QModelIndex& index) const {
    return view()->isExpanded(index.data(TableModelBase::IdRole).toString());
}

bool ProductCardDelegate::hasDetails(const QModelIndex& index) const {
    return !index.data(TableModelBase::RowRole).value<Product>().batches.isEmpty();
}

int ProductCardDelegate::bodyHeight(const QModelIndex& index, int width) const {
    Q_UNUSED(width);
    if (!expanded(index) || !hasDetails(index))
        return 0;
    const int perBatch = stacked() ? 2 : 1;
    // Three batches give 8 pixels and 4 line heights side by side, or 8 pixels and 7 line heights
    // when stacked.
    return headingGap + lineHeight + static_cast<int>(batchLines(index).size()) * perBatch * lineHeight;
}

void ProductCardDelegate::paintBody(QPainter* painter, const QRect& rect, const QModelIndex& index) const {
    const AppTheme theme = AppTheme::current();
    int top = rect.top() + headingGap / 2;
    painter->setPen(theme.color(Role::divider));
    painter->drawLine(rect.left(), top, rect.right(), top);
    top += headingGap / 2;
    QFont font = theme.textStyle(Text::bodySmall).font();
    font.setBold(true);
    painter->setFont(font);
    painter->setPen(theme.color(Role::onSurface));
    painter->drawText(QRect(rect.left(), top, rect.width(), lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                      QStringLiteral("Batches:"));
    top += lineHeight;
    const bool stack = stacked();
    for (const BatchLine& line : batchLines(index)) {
        QFont lead = theme.textStyle(Text::bodySmall).font();
        lead.setBold(line.primary);
        const QFont trail = theme.textStyle(Text::bodySmall).font();
        const QRect first(rect.left(), top, rect.width(), lineHeight);
        if (stack) {
            painter->setFont(lead);
            painter->setPen(theme.color(Role::onSurface));
            painter->drawText(first, Qt::AlignLeft | Qt::AlignVCenter,
                              CellDelegate::elide(QFontMetrics(lead), line.lead, first.width()));
            // The row above was laid out before this step, so the second text is shifted from it
            // by one line; with the step that ends the loop, a stacked batch takes two lines, as
            // bodyHeight() counts.
            top += lineHeight;
            painter->setFont(trail);
            painter->setPen(theme.color(Role::secondary));
            painter->drawText(first.translated(0, lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                              CellDelegate::elide(QFontMetrics(trail), line.trail, first.width()));
        } else {
            // The prices take their own width up to half the row, and the lead gets the rest less
            // an 8 pixel gap. In 400 pixels, a trail of 150 leaves 242 for the lead; one of 300 is
            // cut to 200 and leaves 192.
            const int trailWidth = qMin(first.width() / 2, QFontMetrics(trail).horizontalAdvance(line.trail));
            painter->setFont(lead);
            painter->setPen(theme.color(Role::onSurface));
            painter->drawText(
                first.adjusted(0, 0, -(trailWidth + 8), 0), Qt::AlignLeft | Qt::AlignVCenter,
                CellDelegate::elide(QFontMetrics(lead), line.lead, first.width() - trailWidth - 8));
            painter->setFont(trail);
            painter->drawText(first, Qt::AlignRight | Qt::AlignVCenter,
                              CellDelegate::elide(QFontMetrics(trail), line.trail, trailWidth));
        }
        top += lineHeight;
    }
}
