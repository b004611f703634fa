/*
 * Moves keyboard focus from card to card by filtering the events of the view and of the button
 * that last took focus through it. A Tab or Shift+Tab without Ctrl, Alt or Meta becomes a search
 * for a live row, which ends either in focusButton() or in tabbedPast(). The walk keeps no
 * position of its own: it reads the view's current index, so focusButton() sets that index before
 * it asks for the button's focus. The `live` callback is asked anew at each step, so rows may
 * change state between two key presses.
 */
#include "core/widgets/card_button_walk.h"

#include "core/widgets/row_action_buttons.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>

namespace {
// Tab or Shift+Tab alone; nullopt for any other key.
std::optional<bool> tabForward(const QKeyEvent* key) {
    const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
    if (!tab || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return std::nullopt;
    return key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
}
} // namespace

CardButtonWalk::CardButtonWalk(QAbstractItemView* view, std::function<bool(int row)> live, Entry entry)
    : QObject(view), _view(view), _live(std::move(live)), _entry(entry) {
    view->installEventFilter(this);
}

int CardButtonWalk::nextLiveRow(int from, bool forward) const {
    const int count = _view->model() ? _view->model()->rowCount(_view->rootIndex()) : 0;
    // `from` may lie just outside the rows: with 3 rows, going back from 3 tries 2, 1, 0, and
    // going forward from -1 starts at 0. Without a model the count is 0 and nothing is found.
    for (int row = forward ? from + 1 : from - 1; row >= 0 && row < count; row += forward ? 1 : -1)
        if (_live(row))
            return row;
    return -1;
}

void CardButtonWalk::focusButton(int row) {
    const QModelIndex index = _view->model()->index(row, 0, _view->rootIndex());
    _view->setCurrentIndex(index);
    _view->scrollTo(index);
    if (!RowActionButtons::focusAction(_view, 0))
        return;
    // The one button the cards share: Tab on it walks on to the next card.
    QWidget* button = QApplication::focusWidget();
    if (button != _watched && RowActionButtons::actionIndex(button) == 0) {
        button->installEventFilter(this);
        _watched = button;
    }
}

bool CardButtonWalk::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _view && event->type() == QEvent::FocusIn && _entry == Entry::firstButton) {
        // Focus that came by a click or by code stays on the view.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) {
            const bool forward = reason == Qt::TabFocusReason;
            const int count = _view->model() ? _view->model()->rowCount(_view->rootIndex()) : 0;
            const int row = nextLiveRow(forward ? -1 : count, forward);
            if (row >= 0)
                focusButton(row);
        }
    }
    if (watched == _view && event->type() == QEvent::KeyPress) {
        if (const std::optional<bool> forward = tabForward(static_cast<QKeyEvent*>(event))) {
            const int current = _view->currentIndex().isValid() ? _view->currentIndex().row() : -1;
            // Shift+Tab on the view leaves at once. Tab takes the current card if it is live,
            // otherwise the next live one after it, or the first live one when no card is current.
            const int row = !*forward                        ? -1
                            : current >= 0 && _live(current) ? current
                                                             : nextLiveRow(current, true);
            if (row >= 0)
                focusButton(row);
            else
                emit tabbedPast(*forward);
            // The key is consumed even when no row was found, so Qt's own focus chain does not run
            // and moving on is left to whoever handles tabbedPast().
            return true;
        }
    }
    if (watched == _watched && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (const std::optional<bool> forward = tabForward(key)) {
            const int row = nextLiveRow(_view->currentIndex().row(), *forward);
            if (row >= 0)
                focusButton(row);
            else
                emit tabbedPast(*forward);
            return true;
        }
        // The arrows move between the cards; the ring follows the current one.
        if (key->key() == Qt::Key_Left || key->key() == Qt::Key_Right || key->key() == Qt::Key_Up ||
            key->key() == Qt::Key_Down) {
            // The view's own filter lets arrows through, so they reach its normal key handling.
            QApplication::sendEvent(_view, key);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
