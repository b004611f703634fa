#pragma once

#include "core/widgets/cell_delegate.h"

// The movement type cell of the movements table: the type in a pill toned inward or outward and,
// when the movement names a condition, a smaller pill after it: red for scrapped goods, green
// otherwise.
class MovementTypeCellDelegate : public CellDelegate {
    Q_OBJECT
public:
    explicit MovementTypeCellDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};
