#pragma once

#include "core/widgets/cell_delegate.h"

// A DataTable cell of two lines: the display text (semi-bold when asked) and under it, when the
// model gives one in `secondLineRole`, a smaller grey line (in italics when asked). Both are cut
// with an ellipsis; text is plain.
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

private:
    int _secondLineRole;
    Style _style;
};
