#include "core/widgets/dialog_focus.h"

#include <QAbstractButton>
#include <QApplication>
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

const char* const kReturnsToProxy = "dialogFocusReturnsToProxy";
const char* const kGivesBack = "dialogFocusGivesBack";

bool canTakeFocus(const QWidget* widget) {
    return widget && widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus);
}

// What a focus proxy finally hands the focus to.
QWidget* proxied(QWidget* widget) {
    while (widget && widget->focusProxy())
        widget = widget->focusProxy();
    return widget;
}

// Where the keyboard goes back to once a dialog opened from `opener` has closed.
QWidget* returnTarget(QWidget* opener) {
    for (QWidget* up = opener; up; up = up->parentWidget()) {
        if (up->property(kReturnsToProxy).toBool())
            return proxied(up->focusProxy());
    }
    if (canTakeFocus(opener))
        return opener;
    for (QWidget* up = opener->parentWidget(); up; up = up->parentWidget()) {
        if (QWidget* first = proxied(up->focusProxy()); canTakeFocus(first))
            return first;
    }
    return nullptr;
}

void giveBack(const QPointer<QWidget>& from) {
    // Once the dialog's window is gone and the one under it active again.
    QTimer::singleShot(0, qApp, [from] {
        if (!from)
            return;
        QWidget* target = returnTarget(from);
        if (!canTakeFocus(target))
            return;
        // Another dialog opened meanwhile keeps the keyboard.
        if (QWidget* modal = QApplication::activeModalWidget(); modal && !modal->isAncestorOf(target))
            return;
        target->setFocus(Qt::OtherFocusReason);
    });
}
} // namespace

void DialogFocus::returnToFocusProxy(QWidget* page) {
    page->setProperty(kReturnsToProxy, true);
}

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
    // The control the keyboard goes back to when the dialog closes; once per opening.
    if (QWidget* opener = QApplication::focusWidget();
        opener && !dialog->isAncestorOf(opener) && !dialog->property(kGivesBack).toBool()) {
        dialog->setProperty(kGivesBack, true);
        QObject::connect(
            dialog, &QDialog::finished, dialog,
            [dialog, from = QPointer<QWidget>(opener)] {
                dialog->setProperty(kGivesBack, false);
                giveBack(from);
            },
            Qt::SingleShotConnection);
    }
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
