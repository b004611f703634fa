#include "core/widgets/dialog_focus.h"

#include <QAbstractButton>
#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>

namespace {
bool takesFocus(const QWidget* widget, const QDialog* dialog) {
    return (widget->focusPolicy() & Qt::TabFocus) && widget->isVisibleTo(dialog) && widget->isEnabled() &&
           !widget->focusProxy();
}

// A frame around the fields, not a field: it has the focus only when nothing else took it.
bool isContainer(const QWidget* widget) {
    return qobject_cast<const QScrollArea*>(widget) != nullptr;
}
} // namespace

QWidget* DialogFocus::firstField(QDialog* dialog) {
    for (QWidget* widget = dialog->nextInFocusChain(); widget && widget != dialog;
         widget = widget->nextInFocusChain()) {
        if (dialog->isAncestorOf(widget) && takesFocus(widget, dialog) && !isContainer(widget) &&
            !qobject_cast<QAbstractButton*>(widget))
            return widget;
    }
    return nullptr;
}

void DialogFocus::takeKeyboard(QDialog* dialog) {
    QWidget* focus = dialog->focusWidget();
    const bool inside =
        focus && dialog->isAncestorOf(focus) && focus->isVisibleTo(dialog) && !isContainer(focus);
    // A field the dialog chose itself before it was shown keeps the focus.
    if (!inside || qobject_cast<QAbstractButton*>(focus)) {
        QWidget* proxy = dialog->focusProxy();
        QWidget* target = proxy && proxy->isVisibleTo(dialog) ? proxy : firstField(dialog);
        if (!target && !inside) {
            for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
                if (button->isDefault() && takesFocus(button, dialog))
                    target = button;
            }
        }
        if (target)
            target->setFocus(Qt::ActiveWindowFocusReason);
    }
    // Once shown: a window manager asked before the window is mapped may ignore the request.
    QPointer<QDialog> shown(dialog);
    QTimer::singleShot(0, dialog, [shown] {
        if (shown && shown->isVisible()) {
            shown->raise();
            shown->activateWindow();
        }
    });
}
