#include "core/widgets/row_actions_delegate.h"

#include "core/models/table_model_base.h"
#include "core/theme/app_theme.h"

#include <QAbstractItemView>
#include <QCursor>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

RowActionsDelegate::RowActionsDelegate(QList<RowAction> actions, QObject* parent)
    : CellDelegate(parent), _actions(std::move(actions)) {}

void RowActionsDelegate::setShownIf(std::function<bool(const QModelIndex&, const QString&)> shown) {
    _shown = std::move(shown);
}

QList<RowAction> RowActionsDelegate::actionsOf(const QModelIndex& index) const {
    if (!_shown)
        return _actions;
    QList<RowAction> shown;
    for (const RowAction& action : _actions) {
        if (_shown(index, action.key))
            shown.append(action);
    }
    return shown;
}

QList<QRect> RowActionsDelegate::rectsIn(const QRect& rect, const QModelIndex& index) const {
    return RowActionStrip::rects(rect, static_cast<int>(actionsOf(index).size()), Qt::AlignRight);
}

void RowActionsDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    paintBackground(painter, opt, index);
    QPoint hover(-1, -1);
    if (const auto* view = qobject_cast<const QAbstractItemView*>(opt.widget))
        hover = view->viewport()->mapFromGlobal(QCursor::pos());
    RowActionStrip::paint(painter, actionsOf(index), rectsIn(opt.rect, index), hover, AppTheme::current());
}

bool RowActionsDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                     const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event->type() != QEvent::MouseButtonRelease && event->type() != QEvent::MouseButtonPress &&
        event->type() != QEvent::MouseButtonDblClick)
        return CellDelegate::editorEvent(event, model, option, index);
    auto* mouse = static_cast<QMouseEvent*>(event);
    const int hit = RowActionStrip::hit(rectsIn(option.rect, index), mouse->position().toPoint());
    if (hit < 0 || mouse->button() != Qt::LeftButton)
        return false;
    if (event->type() == QEvent::MouseButtonRelease)
        emit triggered(actionsOf(index).at(hit).key, index.data(TableModelBase::IdRole).toString());
    return true;
}

bool RowActionsDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                   const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event->type() != QEvent::ToolTip)
        return CellDelegate::helpEvent(event, view, option, index);
    const int hit = RowActionStrip::hit(rectsIn(option.rect, index), event->pos());
    if (hit < 0) {
        QToolTip::hideText();
        return true;
    }
    QToolTip::showText(event->globalPos(), actionsOf(index).at(hit).tip.toHtmlEscaped(), view->viewport(),
                       rectsIn(option.rect, index).at(hit));
    return true;
}
