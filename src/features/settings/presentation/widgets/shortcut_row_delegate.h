#pragma once

#include "core/widgets/row_action.h"

#include <QStyledItemDelegate>

// Paints a row of the shortcuts page from a ShortcutListModel: the command's tile, its label with a
// "Custom" tag when customised, its description, its key caps, and the edit and (customised only)
// reset actions. A click on an action emits triggered(key, id) with the key "edit" or "reset"; a
// click anywhere else on the row edits. No widget per row.
class ShortcutRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int rowHeight = 64;

    explicit ShortcutRowDelegate(QObject* parent = nullptr);

    QList<RowAction> actionsOf(const QModelIndex& index) const;
    QList<QRect> actionRects(const QRect& row, const QModelIndex& index) const;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

signals:
    void triggered(const QString& key, const QString& id);
};
