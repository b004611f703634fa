#include "core/widgets/emphasis_cell_delegate.h"

#include <QFontDatabase>

EmphasisCellDelegate::EmphasisCellDelegate(Emphasis emphasis, QObject* parent)
    : CellDelegate(parent), _emphasis(emphasis) {}

void EmphasisCellDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    CellDelegate::initStyleOption(option, index);
    if (_emphasis == Emphasis::bold) {
        option->font.setBold(true);
    } else {
        QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        fixed.setPointSizeF(option->font.pointSizeF());
        option->font = fixed;
    }
}
