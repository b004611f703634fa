#include "core/widgets/button_keys.h"

#include "core/widgets/enter_walk.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>

ButtonKeys::ButtonKeys(QObject* parent) : QObject(parent) {}

void ButtonKeys::install() {
    if (!qApp || qApp->findChild<ButtonKeys*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    qApp->installEventFilter(new ButtonKeys(qApp));
}

bool ButtonKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
        (key->modifiers() & ~Qt::KeypadModifier))
        return false;
    // Only the first delivery, to the button holding its window's focus (where Space presses too);
    // not the copies its parents get.
    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (!button || EnterWalk::windowFocus(button) != button)
        return false;
    if (!(qobject_cast<QPushButton*>(button) || qobject_cast<QToolButton*>(button)) ||
        EnterWalk::movesOnFrom(button))
        return false;
    // A held Enter presses once: its repeats stop here, before the button's own default press, its
    // dialog's default button or a form's walk could take them.
    if (key->isAutoRepeat())
        return true;
    if (!button->isEnabled() || !button->isVisible())
        return false;
    button->click();
    return true;
}
