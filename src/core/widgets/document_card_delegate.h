#pragma once

#include "core/models/cell_tone.h"
#include "core/widgets/card_delegate.h"

#include <QStringList>

// The card of a document (an invoice, a credit note, a bill) in the narrow layout: a CardDelegate whose
// body a subclass paints from the pieces here, in 20-pixel rows: the line count, a bold heading, the
// document's lines with their amounts (the amount under its name below 500 pixels of window width) and
// its amount rows, the last one the total.
class DocumentCardDelegate : public CardDelegate {
    Q_OBJECT
public:
    static constexpr int stackedBelowWidth = 500;
    static constexpr int rowHeight = 20;
    static constexpr int gap = 8;

protected:
    DocumentCardDelegate(CardLayout layout, CardListView* view);

    // Every document has lines to show.
    bool hasDetails(const QModelIndex& index) const override;
    bool isExpanded(const QModelIndex& index) const;
    // Whether a line's amount stands under its name (a narrow window).
    bool stacked() const;

    // Each piece paints from `top` within `rect`'s width and answers the top of what comes next.
    // One small grey line at the right (the number of items).
    int paintCount(QPainter* painter, const QRect& rect, int top, const QString& text) const;
    int paintHeading(QPainter* painter, const QRect& rect, int top, const QString& text) const;
    // The name of each line with its amount, on one row or (stacked) two.
    int paintLines(QPainter* painter, const QRect& rect, int top, const QStringList& names,
                   const QStringList& amounts) const;
    int linesHeight(qsizetype lines) const { return int(lines) * rowHeight * (stacked() ? 2 : 1); }
    // A rule across the card, in the middle of a gap.
    int paintDivider(QPainter* painter, const QRect& rect, int top) const;
    // Label at the left, amount whole at the right; the last row, the total, bold in `totalTone`, after a
    // rule when `ruleBeforeTotal`.
    int paintAmountRows(QPainter* painter, const QRect& rect, int top, const QStringList& labels,
                        const QStringList& amounts, CellTone totalTone, bool ruleBeforeTotal) const;
};
