#pragma once

#include "core/widgets/cell_delegate.h"

// The party cell of the dues tables: the name semi-bold and, under it, the phone in small grey type
// when the bill's party has one (DuesTableModel::PhoneRole). Plain text.
class PartyCellDelegate : public CellDelegate {
    Q_OBJECT
public:
    explicit PartyCellDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};
