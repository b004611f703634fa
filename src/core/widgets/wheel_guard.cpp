/*
 * An application-wide event filter: a box's polish event is used to lower its focus policy, and
 * its wheel event is swallowed unless the keyboard focus is in it.
 */
#include "core/widgets/wheel_guard.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>

namespace {
// Date and time boxes are spin boxes too.
QWidget* guardedBox(QObject* object) {
    if (auto* combo = qobject_cast<QComboBox*>(object))
        return combo;
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(object))
        return spin;
    return nullptr;
}
} // namespace

WheelGuard::WheelGuard(QObject* parent) : QObject(parent) {}

void WheelGuard::install() {
    QCoreApplication* app = QCoreApplication::instance();
    // The guard is a direct child of the application, so this search finds an earlier one, and the
    // application deletes it at the end.
    if (!app || app->findChild<WheelGuard*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    app->installEventFilter(new WheelGuard(app));
}

bool WheelGuard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Polish && event->type() != QEvent::Wheel)
        return false;
    QWidget* box = guardedBox(watched);
    if (!box)
        return false;
    if (event->type() == QEvent::Polish) {
        if (box->focusPolicy() == Qt::WheelFocus)
            box->setFocusPolicy(Qt::StrongFocus);
        return false;
    }
    const QWidget* focus = QApplication::focusWidget();
    // Focus held by a child widget inside the box counts as the box's own.
    if (box->hasFocus() || (focus && box->isAncestorOf(focus)))
        return false;
    // Not accepted: the application offers the wheel to the parents, so the form scrolls.
    event->ignore();
    return true;
}
