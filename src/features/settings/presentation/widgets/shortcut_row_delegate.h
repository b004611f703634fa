#pragma once

#include "core/widgets/action_strip_delegate.h"

// Paints a row of the shortcuts page from a ShortcutListModel: the command's tile, its label with a
// "Custom" tag when customised, its description, its key caps, and the edit and (customised only)
// reset actions. A click on an action emits triggered(key, id) with the key "edit" or "reset"; a
// click anywhere else on the row edits. No widget per row.
class ShortcutRowDelegate : public ActionStripDelegate {
    Q_OBJECT
public:
    static constexpr int rowHeight = 64;

    explicit ShortcutRowDelegate(QObject* parent = nullptr);

    QList<RowAction> actionsOf(const QModelIndex& index) const override;
    // Left-aligned in the room of two actions at the row's right end.
    QList<QRect> actionRects(const QRect& row, const QModelIndex& index) const override;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

protected:
    std::optional<QString> rowKey() const override { return QStringLiteral("edit"); }
};
