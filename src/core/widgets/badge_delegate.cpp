/*
 * Paints a cell's text as a coloured pill. paint() fills in the option, draws the background, then
 * passes the padded cell, the model's alignment and the tone's colour to paintBadge, which is
 * static and can be used without a delegate. textLines and sizeHint count the same pillPadding, so
 * measuring agrees with drawing.
 */
#include "core/widgets/badge_delegate.h"

#include "core/models/table_model_base.h"
#include "core/theme/app_theme.h"

#include <QPainter>

BadgeDelegate::BadgeDelegate(QObject* parent) : CellDelegate(parent) {}

void BadgeDelegate::paintBadge(QPainter* painter, const QRect& area, Qt::Alignment alignment,
                               const QString& text, const QColor& color, const QFont& font) {
    if (text.isEmpty())
        return;
    const QFontMetrics metrics(font);
    const int height = metrics.height() + 6;
    // The pill hugs its text but never outgrows the area; a longer text is elided below.
    const int width = qMin(area.width(), metrics.horizontalAdvance(text) + pillPadding);
    int left = area.left();
    // QRect::right() is left + width - 1, hence the + 1: an area from 10 to 109 puts a 40-wide
    // pill at 70 to 109.
    if (alignment & Qt::AlignRight)
        left = area.right() - width + 1;
    else if (alignment & Qt::AlignHCenter)
        left = area.left() + (area.width() - width) / 2;
    const QRect pill(left, area.top() + (area.height() - height) / 2, width, height);
    QColor tint = color;
    tint.setAlphaF(0.14f);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(tint);
    painter->drawRoundedRect(pill, height / 2.0, height / 2.0);
    painter->setFont(font);
    painter->setPen(color);
    // The 10 pixels on each side add up to pillPadding.
    painter->drawText(pill.adjusted(10, 0, -10, 0), Qt::AlignCenter | Qt::TextSingleLine,
                      elide(metrics, text, pill.width() - pillPadding));
    painter->restore();
}

void BadgeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    paintBackground(painter, opt, index);
    const AppTheme theme = AppTheme::current();
    const auto tone = index.data(TableModelBase::StateRole).value<CellTone>();
    // A cell with the plain tone takes the muted colour.
    paintBadge(painter, opt.rect.adjusted(padding, 0, -padding, 0), alignmentOf(index),
               index.data(Qt::DisplayRole).toString(),
               theme.toneColor(tone == CellTone::plain ? CellTone::muted : tone), opt.font);
}

void BadgeDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    CellDelegate::initStyleOption(option, index);
    option->font = AppTheme::current().textStyle(AppTheme::TextRole::labelMedium).font();
}

// A badge is one line and never wraps. A width of 0 or less means no limit; at 100 the text may be
// 80 wide, and a wider one is elided and sets `cut`.
QStringList BadgeDelegate::textLines(const QString& text, const QFont& font, int width, bool* cut) const {
    const QFontMetrics metrics(font);
    const int inner = width - pillPadding;
    const bool fits = width <= 0 || metrics.horizontalAdvance(text) <= inner;
    if (cut)
        *cut = !fits;
    return {fits ? text : elide(metrics, text, inner)};
}

QSize BadgeDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QSize text = CellDelegate::sizeHint(option, index);
    return {text.width() + pillPadding, text.height()};
}
