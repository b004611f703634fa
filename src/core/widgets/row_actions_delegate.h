#pragma once

#include "core/widgets/cell_delegate.h"
#include "core/widgets/row_action.h"

#include <functional>

// Paints the actions column of a DataTable: one icon button per action, right-aligned; a click on
// one emits triggered() with the action's key and the row's id (IdRole). No widget per row.
class RowActionsDelegate : public CellDelegate {
    Q_OBJECT
public:
    explicit RowActionsDelegate(QList<RowAction> actions, QObject* parent = nullptr);

    // Which actions a row shows (all unless set); hidden ones leave no gap.
    void setShownIf(std::function<bool(const QModelIndex& index, const QString& key)> shown);
    // The width of the column that holds all the actions.
    int columnWidth() const { return RowActionStrip::widthFor(static_cast<int>(_actions.size())); }
    // The actions a row shows and their squares in the cell at `rect`.
    QList<RowAction> actionsOf(const QModelIndex& index) const;
    QList<QRect> rectsIn(const QRect& rect, const QModelIndex& index) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

signals:
    void triggered(const QString& key, const QString& rowId);

private:
    QList<RowAction> _actions;
    std::function<bool(const QModelIndex&, const QString&)> _shown;
};
