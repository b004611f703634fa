/*
 * Handles the mouse, tooltips and painting for buttons drawn inside a view's rows, which are not
 * widgets of their own. Clicks, tips and drawing all ask the subclass for the same actions and
 * squares, so what is drawn is also what reacts. A hit is an index into both lists, which must
 * therefore match in length and order.
 */
#include "core/widgets/action_strip_delegate.h"

#include <QAbstractItemView>
#include <QCursor>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>

ActionStripDelegate::ActionStripDelegate(int idRole, QObject* parent)
    : CellDelegate(parent), _idRole(idRole) {}

bool ActionStripDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                      const QStyleOptionViewItem& option, const QModelIndex& index) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonPress &&
        type != QEvent::MouseButtonDblClick)
        return CellDelegate::editorEvent(event, model, option, index);
    auto* mouse = static_cast<QMouseEvent*>(event);
    const int hit = RowActionStrip::hit(actionRects(option.rect, index), mouse->position().toPoint());
    const std::optional<QString> key = hit < 0 ? rowKey() : actionsOf(index).at(hit).key;
    // False leaves the event to the view, for instance to select the row.
    if (!key || mouse->button() != Qt::LeftButton)
        return false;
    // Press and double click are taken without triggering, so the action runs on the release only.
    if (type == QEvent::MouseButtonRelease)
        trigger(*key, index);
    return true;
}

void ActionStripDelegate::trigger(const QString& key, const QModelIndex& index) {
    emit triggered(key, index.data(_idRole).toString());
}

bool ActionStripDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                    const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event->type() != QEvent::ToolTip)
        return CellDelegate::helpEvent(event, view, option, index);
    const QList<QRect> rects = actionRects(option.rect, index);
    const int hit = RowActionStrip::hit(rects, event->pos());
    // Off the buttons the old tip is hidden, and the event still counts as handled.
    if (hit < 0) {
        QToolTip::hideText();
        return true;
    }
    // The square is passed along so that the tip goes away once the pointer leaves that button.
    QToolTip::showText(event->globalPos(), actionsOf(index).at(hit).tip.toHtmlEscaped(), view->viewport(),
                       rects.at(hit));
    return true;
}

void ActionStripDelegate::paintActions(QPainter* painter, const QStyleOptionViewItem& option,
                                       const QModelIndex& index, const AppTheme& theme) const {
    // This point stands for no hover and stays when the option carries no item view.
    QPoint hover(-1, -1);
    if (const auto* view = qobject_cast<const QAbstractItemView*>(option.widget))
        hover = view->viewport()->mapFromGlobal(QCursor::pos());
    RowActionStrip::paint(painter, actionsOf(index), actionRects(option.rect, index), hover, theme);
}
