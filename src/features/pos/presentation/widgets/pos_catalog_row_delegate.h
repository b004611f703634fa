#pragma once

#include "core/widgets/cell_delegate.h"

#include <functional>

// The two painted cells of the POS catalogue table. `name`: the product name on one line (bold,
// after an arrow, on the highlighted row) followed by its SKU in small muted text, in the width the
// name leaves. `action`: a text button, "+ Add" or "Batches (n)", grey and dead without stock or
// while a checkout runs; a click on it emits actionClicked with the row and leaves the highlight
// where it is.
class PosCatalogRowDelegate : public CellDelegate {
    Q_OBJECT

public:
    enum class Part { name, action };

    PosCatalogRowDelegate(Part part, std::function<bool()> busy, QObject* parent = nullptr);

    // The name stands on one line: cut, it shows whole in its tooltip.
    QStringList textLines(const QString& text, const QFont& font, int width, bool* cut) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

signals:
    void actionClicked(int row);

private:
    bool isLive(const QModelIndex& index) const;

    Part _part;
    std::function<bool()> _busy;
};
