#pragma once

#include "core/widgets/action_strip_delegate.h"

#include <functional>

// Paints the actions column of a DataTable: one icon button per action, right-aligned; a click on
// one emits triggered() with the action's key and the row's id (IdRole). No widget per row.
class RowActionsDelegate : public ActionStripDelegate {
    Q_OBJECT
public:
    explicit RowActionsDelegate(QList<RowAction> actions, QObject* parent = nullptr);

    // Which actions a row shows (all unless set); hidden ones leave no gap.
    void setShownIf(std::function<bool(const QModelIndex& index, const QString& key)> shown);
    // The width of the column that holds all the actions.
    int columnWidth() const { return RowActionStrip::widthFor(static_cast<int>(_actions.size())); }
    // The actions a row shows, right-aligned in the cell at `rect`.
    QList<RowAction> actionsOf(const QModelIndex& index) const override;
    QList<QRect> actionRects(const QRect& rect, const QModelIndex& index) const override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    QList<RowAction> _actions;
    std::function<bool(const QModelIndex&, const QString&)> _shown;
};
