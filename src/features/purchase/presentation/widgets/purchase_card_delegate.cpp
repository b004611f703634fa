#include "features/purchase/presentation/widgets/purchase_card_delegate.h"

#include "core/models/table_model_base.h"
#include "core/theme/app_theme.h"
#include "core/widgets/card_list_view.h"
#include "core/widgets/cell_delegate.h"
#include "features/purchase/presentation/models/purchase_table_model.h"

#include <QPainter>

namespace {
using Column = PurchaseTableModel::Column;
using Role = AppTheme::ColorRole;
using Text = AppTheme::TextRole;
constexpr int rowHeight = 20;
constexpr int gap = 8;

QStringList entriesOf(const QModelIndex& index) {
    return index.siblingAtColumn(Column::cardItems).data().toStringList();
}

bool isExpanded(const CardListView* view, const QModelIndex& index) {
    return view->isExpanded(index.data(TableModelBase::IdRole).toString());
}
} // namespace

PurchaseCardDelegate::PurchaseCardDelegate(CardListView* view) : CardDelegate(cardLayout(), view) {}

CardLayout PurchaseCardDelegate::cardLayout() {
    CardLayout layout;
    layout.leading = Column::cardIcon;
    layout.title = Column::invoice;
    layout.badge = Column::status;
    layout.subtitle = Column::cardLine;
    layout.trailing = Column::total;
    return layout;
}

bool PurchaseCardDelegate::hasDetails(const QModelIndex& index) const {
    return !entriesOf(index).isEmpty();
}

bool PurchaseCardDelegate::stacked() const {
    return view()->window()->width() < stackedBelowWidth;
}

int PurchaseCardDelegate::bodyHeight(const QModelIndex& index, int width) const {
    Q_UNUSED(width);
    int height = rowHeight;
    if (!isExpanded(view(), index))
        return height;
    const auto lines = entriesOf(index).size();
    return height + gap + rowHeight + int(lines) * rowHeight * (stacked() ? 2 : 1);
}

void PurchaseCardDelegate::paintBody(QPainter* painter, const QRect& rect, const QModelIndex& index) const {
    const AppTheme theme = AppTheme::current();
    const QFont small = theme.textStyle(Text::bodySmall).font();
    const QFont body = theme.textStyle(Text::bodyMedium).font();
    QFont bold = body;
    bold.setWeight(QFont::Bold);
    int top = rect.top();
    CellDelegate::paintLine(painter, QRect(rect.left(), top, rect.width(), rowHeight), small,
                            theme.color(Role::hint),
                            index.siblingAtColumn(Column::itemCount).data().toString(), Qt::AlignRight);
    top += rowHeight;
    if (!isExpanded(view(), index))
        return;

    top += gap;
    CellDelegate::paintLine(painter, QRect(rect.left(), top, rect.width(), rowHeight), bold,
                            theme.color(Role::onSurface), QStringLiteral("Line Items Purchased:"));
    top += rowHeight;
    const bool stack = stacked();
    for (const QString& entry : entriesOf(index)) {
        const QString name = entry.section(QLatin1Char('\t'), 0, 0);
        const QString amount = entry.section(QLatin1Char('\t'), 1);
        if (stack) {
            CellDelegate::paintLine(painter, QRect(rect.left(), top, rect.width(), rowHeight), body,
                                    theme.color(Role::onSurface), name);
            top += rowHeight;
            CellDelegate::paintLine(painter, QRect(rect.left() + 10, top, rect.width() - 10, rowHeight),
                                    small, theme.color(Role::hint), amount);
        } else {
            const int amountWidth = qMin(rect.width() / 2, QFontMetrics(body).horizontalAdvance(amount));
            CellDelegate::paintLine(painter,
                                    QRect(rect.left(), top, rect.width() - amountWidth - 12, rowHeight), body,
                                    theme.color(Role::onSurface), name);
            CellDelegate::paintLine(painter,
                                    QRect(rect.right() - amountWidth + 1, top, amountWidth, rowHeight), body,
                                    theme.color(Role::secondary), amount, Qt::AlignRight);
        }
        top += rowHeight;
    }
}
