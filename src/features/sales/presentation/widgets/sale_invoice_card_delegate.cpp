#include "features/sales/presentation/widgets/sale_invoice_card_delegate.h"

#include "core/models/table_model_base.h"
#include "core/theme/app_theme.h"
#include "core/widgets/card_list_view.h"
#include "core/widgets/cell_delegate.h"
#include "features/sales/presentation/models/sales_invoice_table_model.h"

#include <QPainter>

namespace {
using Model = SalesInvoiceTableModel;
using Role = AppTheme::ColorRole;
using Text = AppTheme::TextRole;
constexpr int rowHeight = 20;
constexpr int gap = 8;

} // namespace

SaleInvoiceCardDelegate::SaleInvoiceCardDelegate(CardListView* view) : CardDelegate(cardLayout(), view) {}

CardLayout SaleInvoiceCardDelegate::cardLayout() {
    CardLayout layout;
    layout.leading = Model::IconColumn;
    layout.title = Model::InvoiceColumn;
    layout.trailing = Model::TotalColumn;
    layout.subtitle = Model::SubtitleColumn;
    layout.badge = Model::ModeColumn;
    return layout;
}

bool SaleInvoiceCardDelegate::hasDetails(const QModelIndex& index) const {
    Q_UNUSED(index);
    return true;
}

bool SaleInvoiceCardDelegate::stacked() const {
    return view()->window()->width() < stackedBelowWidth;
}

int SaleInvoiceCardDelegate::bodyHeight(const QModelIndex& index, int width) const {
    Q_UNUSED(width);
    int height = rowHeight;
    if (!view()->isExpanded(index.data(TableModelBase::IdRole).toString()))
        return height;
    const auto lines = index.data(Model::LineNamesRole).toStringList().size();
    height += gap + rowHeight + int(lines) * rowHeight * (stacked() ? 2 : 1);
    height += gap + int(index.data(Model::AmountLabelsRole).toStringList().size()) * rowHeight;
    return height;
}

void SaleInvoiceCardDelegate::paintBody(QPainter* painter, const QRect& rect,
                                        const QModelIndex& index) const {
    const AppTheme theme = AppTheme::current();
    const QFont small = theme.textStyle(Text::bodySmall).font();
    const QFont body = theme.textStyle(Text::bodyMedium).font();
    QFont bold = body;
    bold.setWeight(QFont::Bold);
    int top = rect.top();
    CellDelegate::paintLine(painter, QRect(rect.left(), top, rect.width(), rowHeight), small,
                            theme.color(Role::hint), index.data(Model::ItemCountRole).toString(),
                            Qt::AlignRight);
    top += rowHeight;
    if (!view()->isExpanded(index.data(TableModelBase::IdRole).toString()))
        return;

    top += gap;
    CellDelegate::paintLine(painter, QRect(rect.left(), top, rect.width(), rowHeight), bold,
                            theme.color(Role::onSurface), QStringLiteral("Items Purchased:"));
    top += rowHeight;
    const QStringList names = index.data(Model::LineNamesRole).toStringList();
    const QStringList amounts = index.data(Model::LineAmountsRole).toStringList();
    const bool stack = stacked();
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString amount = amounts.value(i);
        if (stack) {
            CellDelegate::paintLine(painter, QRect(rect.left(), top, rect.width(), rowHeight), body,
                                    theme.color(Role::onSurface), names.at(i));
            top += rowHeight;
            CellDelegate::paintLine(painter, QRect(rect.left() + 10, top, rect.width() - 10, rowHeight),
                                    small, theme.color(Role::hint), amount);
        } else {
            const int amountWidth = qMin(rect.width() / 2, QFontMetrics(body).horizontalAdvance(amount));
            CellDelegate::paintLine(painter,
                                    QRect(rect.left(), top, rect.width() - amountWidth - 12, rowHeight), body,
                                    theme.color(Role::onSurface), names.at(i));
            CellDelegate::paintLine(painter,
                                    QRect(rect.right() - amountWidth + 1, top, amountWidth, rowHeight), body,
                                    theme.color(Role::secondary), amount, Qt::AlignRight);
        }
        top += rowHeight;
    }

    top += gap / 2;
    painter->setPen(theme.color(Role::divider));
    painter->drawLine(rect.left(), top, rect.right(), top);
    top += gap - gap / 2;
    const QStringList labels = index.data(Model::AmountLabelsRole).toStringList();
    const QStringList texts = index.data(Model::AmountTextsRole).toStringList();
    for (qsizetype i = 0; i < labels.size(); ++i) {
        const bool total = i == labels.size() - 1;
        const QFont font = total ? bold : small;
        const QColor color = total ? theme.toneColor(CellTone::success) : theme.color(Role::secondary);
        // The amount whole, the label in what is left.
        const int amountWidth = qMin(rect.width() / 2, QFontMetrics(font).horizontalAdvance(texts.value(i)));
        CellDelegate::paintLine(painter, QRect(rect.left(), top, rect.width() - amountWidth - 8, rowHeight),
                                font, color, labels.at(i));
        CellDelegate::paintLine(painter, QRect(rect.right() - amountWidth + 1, top, amountWidth, rowHeight),
                                font, color, texts.value(i), Qt::AlignRight);
        top += rowHeight;
    }
}
