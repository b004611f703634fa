#include "core/widgets/held_keys.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>

namespace {
// The longest a repeat follows its key's last press (the keyboard's delay before it repeats, with room
// to spare). A later press of a key whose release never reached the program (it went to a window a
// dialog was blocking) is a fresh one.
constexpr quint64 kRepeatGap = 500;
// A press from a little before its key's last moment is one still being delivered, after the loop of
// a dialog it opened has run.
constexpr quint64 kLate = 10000;

QPointer<HeldKeys>& installed() {
    static QPointer<HeldKeys> filter;
    return filter;
}

bool isPress(const QEvent* event) {
    return event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
}

bool knownKey(const QKeyEvent* event) {
    return event->key() != 0 && event->key() != Qt::Key_unknown && event->timestamp() != 0;
}
} // namespace

HeldKeys::HeldKeys(QObject* parent) : QObject(parent) {}

void HeldKeys::install() {
    if (!qApp || installed())
        return;
    installed() = new HeldKeys(qApp);
    qApp->installEventFilter(installed());
}

bool HeldKeys::isRepeat(const QKeyEvent* event) {
    if (!isPress(event) || !installed())
        return event->isAutoRepeat();
    return installed()->judge(event);
}

bool HeldKeys::eventFilter(QObject* watched, QEvent* event) {
    if (isPress(event))
        judge(static_cast<const QKeyEvent*>(event));
    else if (event->type() == QEvent::KeyRelease)
        release(static_cast<const QKeyEvent*>(event));
    return QObject::eventFilter(watched, event);
}

bool HeldKeys::judge(const QKeyEvent* event) {
    if (!knownKey(event))
        return event->isAutoRepeat();
    const quint64 at = event->timestamp();
    Key& key = _keys[event->key()];
    // The press judged already, seen again at each control it passes, or as the key press after its
    // shortcut override: one moment, no release since.
    if (key.down && key.pressedAt == at)
        return key.repeat || event->isAutoRepeat();
    const quint64 latest = qMax(key.pressedAt, key.releasedAt);
    if (at < latest && latest - at <= kLate)
        return event->isAutoRepeat();
    key.repeat = event->isAutoRepeat() || (key.released && at == key.releasedAt) ||
                 (key.down && at >= key.pressedAt && at - key.pressedAt <= kRepeatGap);
    key.down = true;
    key.pressedAt = at;
    return key.repeat;
}

void HeldKeys::release(const QKeyEvent* event) {
    if (!knownKey(event))
        return;
    const quint64 at = event->timestamp();
    Key& key = _keys[event->key()];
    const quint64 latest = qMax(key.pressedAt, key.releasedAt);
    if (at < latest && latest - at <= kLate)
        return;
    key.down = false;
    key.released = true;
    key.releasedAt = at;
}
