/*
 * Adds one clickable button to item cards without creating a widget for each: a release of the
 * left button inside the rectangle given by the callback emits pressed() with the row.
 */
#include "features/pos/presentation/widgets/pos_button_card_delegate.h"

#include <QMouseEvent>

PosButtonCardDelegate::PosButtonCardDelegate(std::function<QRect(const QRect& rect)> button,
                                             std::function<bool(const QModelIndex& index)> live,
                                             QObject* parent)
    : QStyledItemDelegate(parent), _button(std::move(button)), _live(std::move(live)) {}

bool PosButtonCardDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                        const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && _button(option.rect).contains(mouse->position().toPoint())) {
            // A release on a button that is not live is still consumed, so it neither emits
            // pressed() nor reaches the base class.
            if (isLive(index))
                emit pressed(index.row());
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}
