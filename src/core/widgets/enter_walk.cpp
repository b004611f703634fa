#include "core/widgets/enter_walk.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

namespace {
bool isEnter(const QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
           !(key->modifiers() & ~Qt::KeypadModifier);
}

bool isAction(const QWidget* widget) {
    return qobject_cast<const QPushButton*>(widget) || qobject_cast<const QToolButton*>(widget);
}
} // namespace

EnterWalk::EnterWalk(QWidget* window, QWidget* form, std::function<void()> submit)
    : QObject(window), _window(window), _form(form), _submit(std::move(submit)) {
    window->installEventFilter(this);
}

void EnterWalk::watchNotes() {
    if (!_form)
        return;
    for (QPlainTextEdit* note : _form->findChildren<QPlainTextEdit*>()) {
        note->removeEventFilter(this);
        note->installEventFilter(this);
    }
}

QList<QWidget*> EnterWalk::fields() const {
    QList<QWidget*> found;
    if (!_form)
        return found;
    QWidget* widget = _form;
    do {
        if (_form->isAncestorOf(widget) && (widget->focusPolicy() & Qt::TabFocus) &&
            widget->isVisibleTo(_form) && widget->isEnabled() && !widget->focusProxy() && !isAction(widget))
            found.append(widget);
        widget = widget->nextInFocusChain();
    } while (widget && widget != _form);
    return found;
}

bool EnterWalk::eventFilter(QObject* watched, QEvent* event) {
    if (!isEnter(event) || !_form || !_window)
        return QObject::eventFilter(watched, event);
    if (auto* note = qobject_cast<QPlainTextEdit*>(watched)) {
        const QList<QWidget*> list = fields();
        if (list.isEmpty() || list.last() != note)
            return false; // a line break
        _submit();
        return true;
    }
    if (watched != _window)
        return QObject::eventFilter(watched, event);
    QWidget* focus = QApplication::focusWidget();
    if (!focus || !_window->isAncestorOf(focus))
        return false;
    if (auto* button = qobject_cast<QAbstractButton*>(focus); button && isAction(button)) {
        button->click();
        return true;
    }
    if (!_form->isAncestorOf(focus))
        return false;
    const QList<QWidget*> list = fields();
    const qsizetype at = list.indexOf(focus);
    if (at >= 0 && at + 1 < list.size())
        list.at(at + 1)->setFocus(Qt::TabFocusReason);
    else
        _submit();
    return true;
}
