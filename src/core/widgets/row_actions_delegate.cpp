/*
 * Fills a table cell with a right-aligned strip of icon buttons, optionally filtered for each row.
 * actionsOf() applies the filter and actionRects() counts its result, so a row has one rectangle
 * for each action it shows.
 */
#include "core/widgets/row_actions_delegate.h"

#include "core/models/table_model_base.h"
#include "core/theme/app_theme.h"

RowActionsDelegate::RowActionsDelegate(QList<RowAction> actions, QObject* parent)
    : ActionStripDelegate(TableModelBase::IdRole, parent), _actions(std::move(actions)) {}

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

QList<QRect> RowActionsDelegate::actionRects(const QRect& rect, const QModelIndex& index) const {
    // Passes only the count, so the rectangles are icon-sized squares whatever an action's face.
    // Two of three actions shown take 68 pixels, not 104.
    return RowActionStrip::rects(rect, static_cast<int>(actionsOf(index).size()), Qt::AlignRight);
}

void RowActionsDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    paintBackground(painter, opt, index);
    paintActions(painter, opt, index, AppTheme::current());
}
