#include "core/widgets/enter_walk.h"

#include "core/widgets/held_keys.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

namespace {
const char* const kMovesOn = "enterWalkMovesOn";

bool isEnterKey(const QKeyEvent* key) {
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

// Enter alone (the keypad's too).
bool isEnter(const QKeyEvent* key) {
    return isEnterKey(key) && !(key->modifiers() & ~Qt::KeypadModifier);
}

// Ctrl+Enter (Cmd+Enter on a Mac keyboard), Shift held or not.
bool isSubmit(const QKeyEvent* key) {
    return isEnterKey(key) && (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) &&
           !(key->modifiers() & Qt::AltModifier);
}

bool isChoice(const QWidget* widget) {
    const auto* button = qobject_cast<const QAbstractButton*>(widget);
    return button && button->isCheckable() &&
           (qobject_cast<const QPushButton*>(button) || qobject_cast<const QToolButton*>(button));
}

bool isAction(const QWidget* widget) {
    return (qobject_cast<const QPushButton*>(widget) || qobject_cast<const QToolButton*>(widget)) &&
           !isChoice(widget);
}

// Two segments of one toggle: checkable buttons side by side in one parent.
bool sameToggle(const QWidget* a, const QWidget* b) {
    return a && b && isChoice(a) && isChoice(b) && a->parentWidget() == b->parentWidget();
}
} // namespace

EnterWalk::EnterWalk(QWidget* window, QWidget* form, QAbstractButton* mainButton,
                     std::function<void()> submit)
    : QObject(window), _window(window), _form(form), _main(mainButton), _submit(std::move(submit)) {
    window->installEventFilter(this);
}

bool EnterWalk::movesOnFrom(const QWidget* button) {
    return button && button->property(kMovesOn).toBool();
}

bool EnterWalk::walks(const QWidget* widget) {
    for (; widget; widget = widget->parentWidget())
        if (widget->findChild<EnterWalk*>(QString(), Qt::FindDirectChildrenOnly))
            return true;
    return false;
}

QWidget* EnterWalk::windowFocus(const QWidget* widget) {
    return widget ? widget->window()->focusWidget() : nullptr;
}

void EnterWalk::watchFields() {
    if (!_form)
        return;
    for (QPlainTextEdit* note : _form->findChildren<QPlainTextEdit*>()) {
        note->removeEventFilter(this);
        note->installEventFilter(this);
    }
    for (QAbstractButton* button : _form->findChildren<QAbstractButton*>()) {
        if (!isChoice(button))
            continue;
        button->setProperty(kMovesOn, true);
        button->removeEventFilter(this);
        button->installEventFilter(this);
    }
}

QList<QWidget*> EnterWalk::fields() const {
    QList<QWidget*> found;
    if (!_form)
        return found;
    QWidget* widget = _form;
    do {
        if (_form->isAncestorOf(widget) && (widget->focusPolicy() & Qt::TabFocus) &&
            widget->isVisibleTo(_form) && widget->isEnabled() && !widget->focusProxy() && !isAction(widget) &&
            !(!found.isEmpty() && sameToggle(found.last(), widget)))
            found.append(widget);
        widget = widget->nextInFocusChain();
    } while (widget && widget != _form);
    return found;
}

qsizetype EnterWalk::stopOf(const QList<QWidget*>& stops, const QWidget* widget) const {
    for (qsizetype i = 0; i < stops.size(); ++i) {
        if (stops.at(i) == widget || sameToggle(stops.at(i), widget))
            return i;
    }
    return -1;
}

void EnterWalk::enter(QWidget* stop) {
    // A toggle is entered at its chosen segment.
    if (isChoice(stop)) {
        for (auto* segment :
             stop->parentWidget()->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly)) {
            if (sameToggle(stop, segment) && segment->isChecked() && segment->isVisible() &&
                segment->isEnabled())
                stop = segment;
        }
    }
    stop->setFocus(Qt::TabFocusReason);
}

void EnterWalk::moveOn(QWidget* from) {
    const QList<QWidget*> stops = fields();
    const qsizetype at = stopOf(stops, from);
    if (at >= 0 && at + 1 < stops.size())
        enter(stops.at(at + 1));
    else if (_main && _main->isVisible() && _main->isEnabled())
        _main->setFocus(Qt::TabFocusReason); // the user presses it when the form is done
}

void EnterWalk::submit() {
    // Only what the button would do: nothing while it is disabled (a form with nothing to send).
    if (!_main || _main->isEnabled())
        _submit();
}

bool EnterWalk::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !_form || !_window)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<const QKeyEvent*>(event);
    if (!isEnter(key) && !isSubmit(key))
        return QObject::eventFilter(watched, event);
    // A held key's repeats may walk on between fields; only a fresh press submits or presses a button.
    const bool fresh = !HeldKeys::isRepeat(key);
    // A box of several lines or a toggle's segment, which has the key itself: Enter moves on before
    // the widget takes it as a line break or a press.
    if (watched != _window) {
        if (!isSubmit(key))
            moveOn(static_cast<QWidget*>(watched));
        else if (fresh)
            submit();
        return true;
    }
    QWidget* focus = windowFocus(_window);
    if (!focus || !_window->isAncestorOf(focus))
        return false;
    if (isSubmit(key)) {
        if (fresh)
            submit();
        return true;
    }
    if (auto* button = qobject_cast<QAbstractButton*>(focus); button && isAction(button)) {
        if (fresh)
            button->click();
        return true;
    }
    if (!_form->isAncestorOf(focus))
        return false;
    moveOn(focus);
    return true;
}
