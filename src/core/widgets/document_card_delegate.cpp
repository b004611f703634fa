/*
 * Gives document cards their expandable state and the painting steps for their details. Each
 * painting method draws downwards from the given top and returns the y where the next block
 * starts, so a caller chains them by passing that value on. Nothing is remembered between calls:
 * theme, fonts and the narrow or wide layout are looked up again each time. Any height reserved
 * for a card has to add up the same rows and gaps.
 */
#include "core/widgets/document_card_delegate.h"

#include "core/models/table_model_base.h"
#include "core/theme/app_theme.h"
#include "core/widgets/card_list_view.h"
#include "core/widgets/cell_delegate.h"

#include <QPainter>

namespace {
using Role = AppTheme::ColorRole;
using Text = AppTheme::TextRole;

QFont boldBody(const AppTheme& theme) {
    QFont bold = theme.textStyle(Text::bodyMedium).font();
    bold.setWeight(QFont::Bold);
    return bold;
}
} // namespace

DocumentCardDelegate::DocumentCardDelegate(CardLayout layout, CardListView* view)
    : CardDelegate(std::move(layout), view) {}

bool DocumentCardDelegate::hasDetails(const QModelIndex& index) const {
    Q_UNUSED(index);
    return true;
}

bool DocumentCardDelegate::isExpanded(const QModelIndex& index) const {
    // Asked by id, not by row number, so the answer stays with the record when rows move.
    return view()->isExpanded(index.data(TableModelBase::IdRole).toString());
}

bool DocumentCardDelegate::stacked() const {
    // Goes by the width of the whole window, not of the card. It decides how many rows paintLines
    // uses, so a height worked out before the window crosses the limit no longer fits.
    return view()->window()->width() < stackedBelowWidth;
}

int DocumentCardDelegate::paintCount(QPainter* painter, const QRect& rect, int top,
                                     const QString& text) const {
    const AppTheme theme = AppTheme::current();
    CellDelegate::paintLine(painter, QRect(rect.left(), top, rect.width(), rowHeight),
                            theme.textStyle(Text::bodySmall).font(), theme.color(Role::hint), text,
                            Qt::AlignRight);
    return top + rowHeight;
}

int DocumentCardDelegate::paintHeading(QPainter* painter, const QRect& rect, int top,
                                       const QString& text) const {
    const AppTheme theme = AppTheme::current();
    CellDelegate::paintLine(painter, QRect(rect.left(), top, rect.width(), rowHeight), boldBody(theme),
                            theme.color(Role::onSurface), text);
    return top + rowHeight;
}

int DocumentCardDelegate::paintLines(QPainter* painter, const QRect& rect, int top, const QStringList& names,
                                     const QStringList& amounts) const {
    const AppTheme theme = AppTheme::current();
    const QFont small = theme.textStyle(Text::bodySmall).font();
    const QFont body = theme.textStyle(Text::bodyMedium).font();
    const bool stack = stacked();
    for (qsizetype i = 0; i < names.size(); ++i) {
        // value() gives an empty text when there are fewer amounts than names, where at() would
        // fail.
        const QString amount = amounts.value(i);
        if (stack) {
            CellDelegate::paintLine(painter, QRect(rect.left(), top, rect.width(), rowHeight), body,
                                    theme.color(Role::onSurface), names.at(i));
            // Stacked, a name takes two rows, the amount indented under it: 3 names advance top by
            // 6 row heights instead of 3.
            top += rowHeight;
            CellDelegate::paintLine(painter, QRect(rect.left() + 10, top, rect.width() - 10, rowHeight),
                                    small, theme.color(Role::hint), amount);
        } else {
            // The amount takes its text width up to half the card. In 300 pixels an amount of 90
            // leaves the name 300 - 90 - 12 = 198; one of 200 is held to 150.
            const int amountWidth = qMin(rect.width() / 2, QFontMetrics(body).horizontalAdvance(amount));
            CellDelegate::paintLine(painter,
                                    QRect(rect.left(), top, rect.width() - amountWidth - 12, rowHeight), body,
                                    theme.color(Role::onSurface), names.at(i));
            // QRect::right() is left + width - 1, hence the + 1: from left 0 and width 300, a
            // 90-pixel amount starts at 210 and ends flush with the edge.
            CellDelegate::paintLine(painter,
                                    QRect(rect.right() - amountWidth + 1, top, amountWidth, rowHeight), body,
                                    theme.color(Role::secondary), amount, Qt::AlignRight);
        }
        top += rowHeight;
    }
    return top;
}

int DocumentCardDelegate::paintDivider(QPainter* painter, const QRect& rect, int top) const {
    top += gap / 2;
    painter->setPen(AppTheme::current().color(Role::divider));
    painter->drawLine(rect.left(), top, rect.right(), top);
    // Top has already moved by gap / 2, so the sum is the old top plus the full gap, odd or even:
    // a gap of 9 puts 4 before the line and 5 after.
    return top + gap - gap / 2;
}

int DocumentCardDelegate::paintAmountRows(QPainter* painter, const QRect& rect, int top,
                                          const QStringList& labels, const QStringList& amounts,
                                          CellTone totalTone, bool ruleBeforeTotal) const {
    const AppTheme theme = AppTheme::current();
    const QFont small = theme.textStyle(Text::bodySmall).font();
    const QFont bold = boldBody(theme);
    for (qsizetype i = 0; i < labels.size(); ++i) {
        // The last label is the total, so a single label is painted as one; with no labels nothing
        // is drawn and top comes back unchanged.
        const bool total = i == labels.size() - 1;
        // The rule adds one gap to the height: 3 labels with it take 3 row heights plus the gap.
        if (total && ruleBeforeTotal)
            top = paintDivider(painter, rect, top);
        const QFont font = total ? bold : small;
        // The tone colours the total row alone; the rows above it keep the secondary colour.
        const QColor color = total ? theme.toneColor(totalTone) : theme.color(Role::secondary);
        // The amount whole, the label in what is left.
        const int amountWidth =
            qMin(rect.width() / 2, QFontMetrics(font).horizontalAdvance(amounts.value(i)));
        // The label stops 8 pixels short of the amount: 300 wide with an amount of 80 leaves it
        // 212.
        CellDelegate::paintLine(painter, QRect(rect.left(), top, rect.width() - amountWidth - 8, rowHeight),
                                font, color, labels.at(i));
        CellDelegate::paintLine(painter, QRect(rect.right() - amountWidth + 1, top, amountWidth, rowHeight),
                                font, color, amounts.value(i), Qt::AlignRight);
        top += rowHeight;
    }
    return top;
}
