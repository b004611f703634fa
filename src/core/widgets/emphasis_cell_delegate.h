#pragma once

#include "core/widgets/cell_delegate.h"

// A DataTable cell painted like CellDelegate's but in bold type (invoice numbers, amounts due) or in
// the fixed-pitch font (references, codes).
class EmphasisCellDelegate : public CellDelegate {
    Q_OBJECT
public:
    enum class Emphasis { bold, fixedPitch };

    explicit EmphasisCellDelegate(Emphasis emphasis, QObject* parent = nullptr);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    Emphasis _emphasis;
};
