#pragma once

#include "core/widgets/cell_delegate.h"

// A DataTable cell of two lines: the display text (semi-bold when asked) and under it, when the
// model gives one in `secondLineRole`, a smaller grey line (in italics when asked). Both are cut
// with an ellipsis, and a cell with a cut line shows both whole in its tooltip; text is plain. The
// cell is as wide as its wider line; both lines take the model's alignment.
class TwoLineCellDelegate : public CellDelegate {
    Q_OBJECT
public:
    struct Style {
        bool boldFirstLine = false;
        bool italicSecondLine = false;
    };

    TwoLineCellDelegate(int secondLineRole, Style style, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool cutsOrWraps(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

private:
    QFont firstFont(const QStyleOptionViewItem& option, const QModelIndex& index) const;
    QFont secondFont() const;

    int _secondLineRole;
    Style _style;
};
