/*
 * Draws, measures and explains table cells that hold a main text with an optional second line from
 * another model role. Painting, the width hint and the test for cut text all take their fonts from
 * the same two helpers and the same padding, so the tooltip appears just when a line is elided.
 * Background, cell font, alignment and the height hint come from the base delegate.
 */
#include "core/widgets/two_line_cell_delegate.h"

#include "core/models/table_model_base.h"
#include "core/theme/app_theme.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

TwoLineCellDelegate::TwoLineCellDelegate(int secondLineRole, Style style, QObject* parent)
    : CellDelegate(parent), _secondLineRole(secondLineRole), _style(style) {}

void TwoLineCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    QStyleOptionViewItem opt = option;
    // Works on a copy because the option is const; the base class paints the background from the
    // filled copy.
    initStyleOption(&opt, index);
    paintBackground(painter, opt, index);

    const AppTheme theme = AppTheme::current();
    const QRect area = opt.rect.adjusted(padding, 2, -padding, -2);
    const QFont firstFont = this->firstFont(option, index);
    const QFont secondFont = this->secondFont();
    const QString second = index.data(_secondLineRole).toString();
    const QFontMetrics firstMetrics(firstFont);
    const QFontMetrics secondMetrics(secondFont);
    // An empty second line takes no height, so a lone first line stands in the middle of the cell.
    // With lines of 18 and 14 in an area of 44, the block is 32 high and starts 6 below the area's
    // top.
    const int height = firstMetrics.height() + (second.isEmpty() ? 0 : secondMetrics.height());
    const int top = area.top() + (area.height() - height) / 2;
    // The tone colours the first line only; the second keeps the hint colour.
    const auto tone = index.data(TableModelBase::StateRole).value<CellTone>();
    // Both lines stand on the side the model puts the cell (a figure on the right).
    const Qt::Alignment side = alignmentOf(index) & Qt::AlignHorizontal_Mask;

    // The view uses one painter for many cells, so font and pen are put back afterwards.
    painter->save();
    painter->setFont(firstFont);
    painter->setPen(tone == CellTone::plain ? theme.color(AppTheme::ColorRole::onSurface)
                                            : theme.toneColor(tone));
    painter->drawText(QRect(area.left(), top, area.width(), firstMetrics.height()),
                      side | Qt::AlignVCenter | Qt::TextSingleLine,
                      elide(firstMetrics, index.data(Qt::DisplayRole).toString(), area.width()));
    if (!second.isEmpty()) {
        painter->setFont(secondFont);
        painter->setPen(theme.color(AppTheme::ColorRole::hint));
        painter->drawText(
            QRect(area.left(), top + firstMetrics.height(), area.width(), secondMetrics.height()),
            side | Qt::AlignVCenter | Qt::TextSingleLine, elide(secondMetrics, second, area.width()));
    }
    painter->restore();
}

QFont TwoLineCellDelegate::firstFont(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QFont font = cellFont(option, index);
    if (_style.boldFirstLine)
        font.setWeight(QFont::DemiBold);
    return font;
}

QFont TwoLineCellDelegate::secondFont() const {
    // Taken from the theme at each call rather than from the cell's font, so it follows a theme
    // change, and a cell font set by the model affects the first line only.
    QFont font = AppTheme::current().textStyle(AppTheme::TextRole::bodySmall).font();
    font.setItalic(_style.italicSecondLine);
    return font;
}

QSize TwoLineCellDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const int first = QFontMetrics(firstFont(option, index)).horizontalAdvance(index.data().toString());
    const int second = QFontMetrics(secondFont()).horizontalAdvance(index.data(_secondLineRole).toString());
    // The wider line decides: 80 and 110 give 110 plus the padding at both sides and the slack for
    // rounding.
    return {qMax(first, second) + 2 * padding + roundingSlack,
            CellDelegate::sizeHint(option, index).height()};
}

bool TwoLineCellDelegate::cutsOrWraps(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // The same width that paint gives its lines. A line exactly this wide still counts as whole;
    // one of 130 in a width of 120 is cut.
    const int width = option.rect.width() - 2 * padding;
    return QFontMetrics(firstFont(option, index)).horizontalAdvance(index.data().toString()) > width ||
           QFontMetrics(secondFont()).horizontalAdvance(index.data(_secondLineRole).toString()) > width;
}

bool TwoLineCellDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                    const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event->type() != QEvent::ToolTip)
        return CellDelegate::helpEvent(event, view, option, index);
    if (!cutsOrWraps(option, index)) {
        // Hides a tooltip left from another cell; returning true marks the event as handled.
        QToolTip::hideText();
        return true;
    }
    // The tooltip is rich text for the sake of the line break, so the model's text is escaped: a
    // "<" in a name shows as itself instead of starting a tag.
    QString text = index.data().toString().toHtmlEscaped();
    if (const QString second = index.data(_secondLineRole).toString(); !second.isEmpty())
        text += QStringLiteral("<br/>") + second.toHtmlEscaped();
    // The cell's rect is in viewport coordinates, hence the viewport as the widget; the tooltip
    // goes away once the mouse leaves that rect.
    QToolTip::showText(event->globalPos(), QStringLiteral("<qt>") + text + QStringLiteral("</qt>"),
                       view->viewport(), option.rect);
    return true;
}
