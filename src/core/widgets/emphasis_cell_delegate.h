#pragma once

#include "core/widgets/cell_delegate.h"

// A DataTable cell painted like CellDelegate's but in bold type (invoice numbers, amounts due) or in
// the fixed-pitch font (references, codes). A reference or code stands on one line, cut in its middle
// when it is too long, so that its series and its sequence number both stay in view.
class EmphasisCellDelegate : public CellDelegate {
    Q_OBJECT
public:
    enum class Emphasis { bold, fixedPitch };

    explicit EmphasisCellDelegate(Emphasis emphasis, QObject* parent = nullptr);

    QStringList textLines(const QString& text, const QFont& font, int width, bool* cut) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    Emphasis _emphasis;
};
