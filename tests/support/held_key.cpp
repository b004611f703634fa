#include "support/held_key.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QList>
#include <QPointer>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace {
QString textOf(Qt::Key key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter ? QStringLiteral("\r") : QString();
}

// The windows a key went to, latest last. It goes to the window with the keyboard; when the one it
// was pressed in has closed and no other took the keyboard over (the offscreen platform activates
// none), to the latest of the others still shown.
class Keyboard {
public:
    Keyboard() { follow(QGuiApplication::focusWindow()); }
    QWindow* window() {
        follow(QGuiApplication::focusWindow());
        while (!_windows.isEmpty() && (!_windows.last() || !_windows.last()->isVisible()))
            _windows.removeLast();
        return _windows.isEmpty() ? nullptr : _windows.last().data();
    }

private:
    // `window` with the windows it stands over, each before the one over it.
    void follow(QWindow* window) {
        if (!window || (!_windows.isEmpty() && _windows.last() == window))
            return;
        follow(window->transientParent());
        _windows.removeAll(window);
        _windows.append(window);
    }

    QList<QPointer<QWindow>> _windows;
};

// The window system's clock for the keys sent with their moments: far past QTest's own, and moving
// on with every key.
quint64& now() {
    static quint64 moment = 10'000'000;
    return moment;
}

// A key event as the window system hands it to a window, at the moment `at`: a press is offered to
// the shortcuts first.
void deliver(QWindow* window, bool press, Qt::Key key, Qt::KeyboardModifiers modifiers, bool repeat,
             quint64 at) {
    if (press && qt_sendShortcutOverrideEvent(window, ulong(at), key, modifiers, textOf(key), repeat))
        return;
    QKeyEvent event(press ? QEvent::KeyPress : QEvent::KeyRelease, key, modifiers, textOf(key), repeat);
    event.setTimestamp(at);
    QSpontaneKeyEvent::setSpontaneous(&event);
    qApp->notify(window, &event);
    QCoreApplication::processEvents();
}
} // namespace

void holdKey(Qt::Key key, Qt::KeyboardModifiers modifiers, int repeats) {
    Keyboard keyboard;
    ASSERT_NE(keyboard.window(), nullptr) << "no window has the keyboard";
    // A fresh press comes at a later moment than the key's last release (the window system's moments
    // are milliseconds): at the same moment it would be that release's repeat.
    QTest::qSleep(2);
    const auto send = [&](bool press, bool repeat) {
        if (QWindow* window = keyboard.window())
            QTest::simulateEvent(window, press, key, modifiers, textOf(key), repeat);
    };
    send(true, false);
    for (int i = 0; i < repeats; ++i) {
        send(false, true);
        send(true, true);
    }
    send(false, false);
}

void holdKeyUnderLoad(Qt::Key key, int repeats, Qt::KeyboardModifiers modifiers) {
    Keyboard keyboard;
    ASSERT_NE(keyboard.window(), nullptr) << "no window has the keyboard";
    const auto send = [&](bool press, bool repeat) {
        if (QWindow* window = keyboard.window())
            deliver(window, press, key, modifiers, repeat, now());
    };
    now() += 1000;
    send(true, false);
    now() += 660; // the keyboard's delay before it repeats
    for (int i = 0; i < repeats; ++i) {
        // Qt found the press queued behind the release for two repeats in three.
        const bool flagged = i % 3 != 1;
        send(false, flagged);
        send(true, flagged);
        now() += 33;
        QTest::qWait(33);
    }
    send(false, false);
}

void tapKey(Qt::Key key) {
    Keyboard keyboard;
    ASSERT_NE(keyboard.window(), nullptr) << "no window has the keyboard";
    now() += 1000;
    deliver(keyboard.window(), true, key, Qt::NoModifier, false, now());
    now() += 90;
    if (QWindow* window = keyboard.window())
        deliver(window, false, key, Qt::NoModifier, false, now());
}
