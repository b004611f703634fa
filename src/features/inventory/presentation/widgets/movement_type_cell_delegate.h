#pragma once

#include "core/widgets/cell_delegate.h"

// The movement type cell of the movements table: the type in a pill toned inward or outward and,
// when the movement names a condition, a smaller pill after it (or under it, when the column is too
// narrow for both side by side): red for scrapped goods, green otherwise. The cell is as wide as its
// pills need, so its column reads whole.
class MovementTypeCellDelegate : public CellDelegate {
    Q_OBJECT
public:
    explicit MovementTypeCellDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool cutsOrWraps(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    // The narrowest width the pills read whole in: the type alone, or the two stacked.
    static int pillsWidth(const QModelIndex& index);
};
