#include "support/held_key.h"

#include <QGuiApplication>
#include <QPointer>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace {
QString textOf(Qt::Key key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter ? QStringLiteral("\r") : QString();
}

// To the window with the keyboard; when the one the key was pressed in has closed and no other took
// the keyboard over (the offscreen platform activates none), to the window under it.
void send(QPointer<QWindow>& window, Qt::Key key, Qt::KeyboardModifiers modifiers, bool press, bool repeat) {
    if (QWindow* focus = QGuiApplication::focusWindow())
        window = focus;
    else
        while (window && !window->isVisible())
            window = window->transientParent();
    if (window)
        QTest::simulateEvent(window, press, key, modifiers, textOf(key), repeat);
}
} // namespace

void holdKey(Qt::Key key, Qt::KeyboardModifiers modifiers, int repeats) {
    QPointer<QWindow> window = QGuiApplication::focusWindow();
    ASSERT_NE(window, nullptr) << "no window has the keyboard";
    send(window, key, modifiers, true, false);
    for (int i = 0; i < repeats; ++i) {
        send(window, key, modifiers, false, true);
        send(window, key, modifiers, true, true);
    }
    send(window, key, modifiers, false, false);
}
