#include "core/widgets/button_keys.h"

#include "core/widgets/enter_walk.h"
#include "core/widgets/held_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>

namespace {
bool isEnterKey(const QKeyEvent* key) {
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

// The first delivery of a key: to the control that holds its window's focus (where Space presses
// too), or to the window when nothing in it does; not the copies its parents get.
bool firstDelivery(const QWidget* widget) {
    const QWidget* focus = EnterWalk::windowFocus(widget);
    return focus ? focus == widget : widget->isWindow();
}

bool isNote(const QWidget* widget) {
    if (const auto* note = qobject_cast<const QPlainTextEdit*>(widget))
        return !note->isReadOnly();
    if (const auto* note = qobject_cast<const QTextEdit*>(widget))
        return !note->isReadOnly();
    return false;
}

// Whether a held key's repeat stops at `widget`, before the control, its dialog's default button or
// a view's row could take it. A repeat of Enter only walks a form's fields or breaks a note's line; a
// repeat of Space, which presses buttons only, stops at a button.
bool stopsRepeat(const QWidget* widget, bool enter) {
    if (!enter)
        return qobject_cast<const QAbstractButton*>(widget) != nullptr;
    if (EnterWalk::movesOnFrom(widget))
        return false;
    if (qobject_cast<const QPushButton*>(widget) || qobject_cast<const QToolButton*>(widget))
        return true;
    return !EnterWalk::walks(widget) && !isNote(widget);
}
} // namespace

ButtonKeys::ButtonKeys(QObject* parent) : QObject(parent) {}

void ButtonKeys::install() {
    HeldKeys::install();
    if (!qApp || qApp->findChild<ButtonKeys*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    qApp->installEventFilter(new ButtonKeys(qApp));
}

bool ButtonKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = isEnterKey(key);
    if (!enter && key->key() != Qt::Key_Space)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || !firstDelivery(widget))
        return false;
    if (HeldKeys::isRepeat(key))
        return stopsRepeat(widget, enter);
    if (!enter || (key->modifiers() & ~Qt::KeypadModifier))
        return false;
    auto* button = qobject_cast<QAbstractButton*>(widget);
    if (!(qobject_cast<QPushButton*>(button) || qobject_cast<QToolButton*>(button)) ||
        EnterWalk::movesOnFrom(button))
        return false;
    if (!button->isEnabled() || !button->isVisible())
        return false;
    button->click();
    return true;
}
