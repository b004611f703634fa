/*
 * Keeps a pool of tool buttons on a view's viewport in step with the actions of the current row. A
 * paint of the viewport queues one place(), which asks the callbacks for the row's actions and
 * rectangles, then moves, shows or hides the buttons. Pressing a button hands the stored key and
 * row to the trigger. The static functions find the instances again among the view's direct
 * children, so no separate registry is needed.
 */
#include "core/widgets/row_action_buttons.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

namespace {
// The ring stands this far outside the painted action, clear of its outline.
constexpr int kRingGap = 3;

// Relies on the constructor making the view the direct parent of each instance.
QList<RowActionButtons*> buttonsOf(const QAbstractItemView* view) {
    return view ? view->findChildren<RowActionButtons*>(Qt::FindDirectChildrenOnly)
                : QList<RowActionButtons*>();
}
} // namespace

RowActionButtons::RowActionButtons(QAbstractItemView* view, int column, Actions actions, Rects rects,
                                   Trigger trigger)
    : QObject(view), _view(view), _column(column), _actions(std::move(actions)), _rects(std::move(rects)),
      _trigger(std::move(trigger)) {
    view->viewport()->installEventFilter(this);
}

int RowActionButtons::actionIndex(const QWidget* widget) {
    // A pooled button is a child of the viewport, and the viewport a child of the view, so the
    // view is two parents up.
    const QWidget* viewport = widget ? widget->parentWidget() : nullptr;
    const auto* view = qobject_cast<const QAbstractItemView*>(viewport ? viewport->parentWidget() : nullptr);
    for (const RowActionButtons* buttons : buttonsOf(view)) {
        for (qsizetype at = 0; at < buttons->_pool.size(); ++at) {
            if (buttons->_pool.at(at) == widget)
                return int(at);
        }
    }
    return -1;
}

bool RowActionButtons::focusAction(QAbstractItemView* view, int at) {
    for (RowActionButtons* buttons : buttonsOf(view)) {
        // The pass queued by the latest paint may not have run yet, which would leave the buttons
        // on the former row.
        buttons->place();
        if (at >= 0 && at < buttons->_pool.size() && !buttons->_pool.at(at)->isHidden()) {
            buttons->_pool.at(at)->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return false;
}

bool RowActionButtons::eventFilter(QObject* watched, QEvent* event) {
    // Whatever moves the current row or its actions (a key, a click, a scroll, a reload, a resize)
    // repaints the rows: the buttons follow once the painting is done.
    if (watched == _view->viewport() && event->type() == QEvent::Paint && !_placing) {
        // Folds the paints that arrive before the timer fires into one pass. The flag drops before
        // place() runs, so a paint that comes later can queue the next one.
        _placing = true;
        QTimer::singleShot(0, this, [this] {
            _placing = false;
            place();
        });
    }
    return QObject::eventFilter(watched, event);
}

QToolButton* RowActionButtons::button(int at) {
    // The pool grows on demand and never shrinks: button i serves action i of whichever row is
    // current.
    while (_pool.size() <= at) {
        auto* button = new QToolButton(_view->viewport());
        button->setObjectName(QStringLiteral("row_action_button"));
        button->setFocusPolicy(Qt::TabFocus);
        // Nothing but the ring is drawn over the painted action, with or without the theme's rules.
        button->setAutoRaise(true);
        button->setAttribute(Qt::WA_TransparentForMouseEvents);
        const int index = int(_pool.size());
        // Captures the position and not the key, because the same button stands for other actions
        // as the current row changes. _row is a persistent index, so it follows the row when the
        // model moves it and turns invalid when the row is removed.
        connect(button, &QToolButton::clicked, this, [this, index] {
            if (_row.isValid() && index < _keys.size())
                _trigger(_keys.at(index), _row);
        });
        QWidget::setTabOrder(_pool.isEmpty() ? static_cast<QWidget*>(_view) : _pool.last(), button);
        _pool.append(button);
    }
    return _pool.at(at);
}

void RowActionButtons::place() {
    const QModelIndex current = _view->currentIndex();
    const QModelIndex index = current.isValid() ? current.siblingAtColumn(_column) : QModelIndex();
    QList<RowAction> actions;
    QList<QRect> rects;
    if (index.isValid()) {
        actions = _actions(index);
        rects = _rects(_view->visualRect(index), index);
    }
    _row = index;
    _keys.clear();
    const QRect area = _view->viewport()->rect();
    // Runs to the longer of the two lists, so leftover buttons get hidden: with 3 in the pool and
    // 1 action, buttons 1 and 2 go.
    for (int i = 0; i < qMax(int(_pool.size()), int(actions.size())); ++i) {
        // An action that is only partly inside the viewport counts as not shown. Its key is still
        // stored below, which keeps _keys lined up with the button positions.
        const bool shown = i < actions.size() && i < rects.size() && area.contains(rects.at(i));
        if (i < actions.size())
            _keys.append(actions.at(i).key);
        if (!shown) {
            if (i < _pool.size()) {
                // A button that goes hands the focus back to its view, not to the next control.
                if (_pool.at(i)->hasFocus())
                    _view->setFocus(Qt::OtherFocusReason);
                _pool.at(i)->hide();
            }
            continue;
        }
        const RowAction& action = actions.at(i);
        QToolButton* ring = button(i);
        ring->setToolTip(action.tip);
        ring->setAccessibleName(action.tip);
        const bool labelled = action.face != RowAction::Face::icon;
        // Style sheet rules that select on a property are evaluated again only after a repolish,
        // so one is done just when the value changes. An unset property reads as false, the icon
        // face.
        if (ring->property("labelled").toBool() != labelled) {
            ring->setProperty("labelled", labelled);
            ring->style()->unpolish(ring);
            ring->style()->polish(ring);
        }
        ring->setGeometry(rects.at(i).adjusted(-kRingGap, -kRingGap, kRingGap, kRingGap));
        ring->show();
    }
}
