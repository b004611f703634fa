/*
 * Paints a two-line table cell by hand. The background is drawn first, then the display text and,
 * when the phone role holds one, the phone below it, both centred as one block. Row heights come
 * from the metrics of the fonts that draw them, so measuring, cutting and drawing agree.
 */
#include "features/dues/presentation/widgets/party_cell_delegate.h"

#include "core/theme/app_theme.h"
#include "features/dues/presentation/models/dues_table_model.h"

#include <QPainter>

PartyCellDelegate::PartyCellDelegate(QObject* parent) : CellDelegate(parent) {}

void PartyCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    paintBackground(painter, opt, index);

    const AppTheme theme = AppTheme::current();
    const QRect area = opt.rect.adjusted(padding, 2, -padding, -2);
    QFont nameFont = opt.font;
    nameFont.setWeight(QFont::DemiBold);
    const QString phone = index.data(DuesTableModel::PhoneRole).toString();
    QFont phoneFont = theme.textStyle(AppTheme::TextRole::bodySmall).font();
    const QFontMetrics nameMetrics(nameFont);
    const QFontMetrics phoneMetrics(phoneFont);
    // An empty phone adds no height, so a lone name sits in the middle. In an area 40 high
    // starting at 4, rows of 16 and 13 start at 4 + 11 / 2 = 9, a name alone at 16.
    const int height = nameMetrics.height() + (phone.isEmpty() ? 0 : phoneMetrics.height());
    const int top = area.top() + (area.height() - height) / 2;

    // The view paints its other cells with this painter too, so font and pen must be put back.
    painter->save();
    painter->setFont(nameFont);
    painter->setPen(theme.color(AppTheme::ColorRole::onSurface));
    painter->drawText(
        QRect(area.left(), top, area.width(), nameMetrics.height()),
        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
        nameMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, area.width()));
    if (!phone.isEmpty()) {
        painter->setFont(phoneFont);
        painter->setPen(theme.color(AppTheme::ColorRole::hint));
        painter->drawText(QRect(area.left(), top + nameMetrics.height(), area.width(), phoneMetrics.height()),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          phoneMetrics.elidedText(phone, Qt::ElideRight, area.width()));
    }
    painter->restore();
}
