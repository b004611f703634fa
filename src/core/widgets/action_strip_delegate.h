#pragma once

#include "core/widgets/cell_delegate.h"
#include "core/widgets/row_action.h"

class AppTheme;

#include <optional>

// A delegate whose rows carry a strip of RowAction buttons: it draws them, the one under the pointer
// with its backdrop, tips the one under the pointer, and turns a left click on one into triggered()
// with the action's key and the row's id (read from `idRole`). Subclasses say which actions a row
// shows and where their squares lie.
class ActionStripDelegate : public CellDelegate {
    Q_OBJECT
public:
    explicit ActionStripDelegate(int idRole, QObject* parent = nullptr);

    // The actions a row shows and their squares in the row's `rect`, in the same order.
    virtual QList<RowAction> actionsOf(const QModelIndex& index) const = 0;
    virtual QList<QRect> actionRects(const QRect& rect, const QModelIndex& index) const = 0;

    // A press, release or double click of the left button on an action (or, with rowKey(), anywhere on
    // the row) is taken; the release triggers.
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    // The tip of the action under the pointer; none elsewhere on the row.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // Triggers the action `key` of the row of `index`, as a click on it does (the keyboard's way).
    void trigger(const QString& key, const QModelIndex& index);

signals:
    void triggered(const QString& key, const QString& rowId);

protected:
    // The key a click on the row outside the actions triggers: none by default, and the click passes.
    virtual std::optional<QString> rowKey() const { return std::nullopt; }
    void paintActions(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                      const AppTheme& theme) const;

private:
    int _idRole;
};
