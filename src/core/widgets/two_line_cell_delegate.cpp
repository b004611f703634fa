#include "core/widgets/two_line_cell_delegate.h"

#include "core/models/table_model_base.h"
#include "core/theme/app_theme.h"

#include <QPainter>

TwoLineCellDelegate::TwoLineCellDelegate(int secondLineRole, Style style, QObject* parent)
    : CellDelegate(parent), _secondLineRole(secondLineRole), _style(style) {}

void TwoLineCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    paintBackground(painter, opt, index);

    const AppTheme theme = AppTheme::current();
    const QRect area = opt.rect.adjusted(padding, 2, -padding, -2);
    QFont firstFont = opt.font;
    if (_style.boldFirstLine)
        firstFont.setWeight(QFont::DemiBold);
    QFont secondFont = theme.textStyle(AppTheme::TextRole::bodySmall).font();
    secondFont.setItalic(_style.italicSecondLine);
    const QString second = index.data(_secondLineRole).toString();
    const QFontMetrics firstMetrics(firstFont);
    const QFontMetrics secondMetrics(secondFont);
    const int height = firstMetrics.height() + (second.isEmpty() ? 0 : secondMetrics.height());
    const int top = area.top() + (area.height() - height) / 2;
    const auto tone = index.data(TableModelBase::StateRole).value<CellTone>();

    painter->save();
    painter->setFont(firstFont);
    painter->setPen(tone == CellTone::plain ? theme.color(AppTheme::ColorRole::onSurface)
                                            : theme.toneColor(tone));
    painter->drawText(QRect(area.left(), top, area.width(), firstMetrics.height()),
                      Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      elide(firstMetrics, index.data(Qt::DisplayRole).toString(), area.width()));
    if (!second.isEmpty()) {
        painter->setFont(secondFont);
        painter->setPen(theme.color(AppTheme::ColorRole::hint));
        painter->drawText(
            QRect(area.left(), top + firstMetrics.height(), area.width(), secondMetrics.height()),
            Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
            elide(secondMetrics, second, area.width()));
    }
    painter->restore();
}
