/*
 * Filters key presses on the stops and turns Tab and Shift+Tab into moves along the list. A press
 * is first matched to its stop; going forward, the controls inside that stop are tried before the
 * next stop. Stops are held by guarded pointers, so a deleted one is passed over.
 */
#include "core/widgets/focus_road.h"

#include "core/widgets/scrolled_focus.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

FocusRoad::FocusRoad(const QList<QWidget*>& stops, QObject* parent) : QObject(parent) {
    for (QWidget* stop : stops) {
        _stops.append(stop);
        stop->installEventFilter(this);
        // With a proxy the focus, and so the key, goes to the proxy. It is read once here, so it
        // must be set before the road is built.
        if (QWidget* proxy = stop->focusProxy())
            proxy->installEventFilter(this);
    }
    for (qsizetype i = 1; i < stops.size(); ++i)
        QWidget::setTabOrder(stops.at(i - 1), stops.at(i));
}

bool FocusRoad::canTakeFocus(const QWidget* widget) {
    return widget && widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus);
}

int FocusRoad::stopOf(const QWidget* widget) const {
    if (!widget)
        return -1;
    for (qsizetype i = 0; i < _stops.size(); ++i) {
        const QWidget* stop = _stops.at(i);
        if (stop && (stop == widget || stop->focusProxy() == widget || stop->isAncestorOf(widget)))
            return int(i);
    }
    return -1;
}

int FocusRoad::currentStop() const {
    return stopOf(QApplication::focusWidget());
}

QWidget* FocusRoad::next(int from, bool forward) const {
    const int count = int(_stops.size());
    if (from < 0 || from >= count)
        return nullptr;
    if (forward) {
        for (int step = 1; step < count; ++step) {
            // With four stops, from 3 this tries 0, 1, 2: it wraps round but never answers `from`
            // itself.
            QWidget* stop = _stops.at((from + step) % count);
            if (canTakeFocus(stop))
                return stop;
        }
        return nullptr;
    }
    for (int i = from - 1; i >= 0; --i) {
        if (canTakeFocus(_stops.at(i)))
            return _stops.at(i);
    }
    return _stops.at(from);
}

QWidget* FocusRoad::innerAfter(const QWidget* stop, QWidget* from) {
    for (QWidget* widget = from->nextInFocusChain(); widget != from && stop->isAncestorOf(widget);
         widget = widget->nextInFocusChain()) {
        if (canTakeFocus(widget))
            return widget;
    }
    return nullptr;
}

void FocusRoad::leave(const QWidget* widget, bool forward) {
    const int from = stopOf(widget);
    // A widget off the road gives -1, for which next() answers null, so at(-1) is never reached.
    if (QWidget* target = next(from, forward); target && target != _stops.at(from))
        moveTo(target, forward);
}

void FocusRoad::moveTo(QWidget* target, bool forward) {
    target->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    // A stop inside a scrolling area comes into view, as Qt's own Tab does it.
    ScrolledFocus::show(target);
}

bool FocusRoad::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
    if (!tab || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return QObject::eventFilter(watched, event);
    const int from = stopOf(qobject_cast<QWidget*>(watched));
    if (from < 0)
        return QObject::eventFilter(watched, event);
    const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
    // Walking back skips the inner controls and goes straight to the stop before.
    if (QWidget* inner = forward ? innerAfter(_stops.at(from), static_cast<QWidget*>(watched)) : nullptr) {
        moveTo(inner, forward);
        return true;
    }
    leave(static_cast<QWidget*>(watched), forward);
    // Tab is used up even when no stop can take the focus, so Qt's own handling doesn't move it
    // elsewhere.
    return true;
}
