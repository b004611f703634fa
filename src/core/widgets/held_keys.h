#pragma once

#include <QHash>
#include <QObject>

class QKeyEvent;

// Whether a key press is a fresh one or the repeat of a key held down. The platform's repeat flag is
// not enough: X sends each repeat of a held key as a release and a press at one moment, and Qt flags
// the pair only when it finds the press already queued while it handles the release, which a busy
// machine may not have read yet. So a press is a repeat when it is flagged as one, when it comes at
// the very moment of its key's last release, or while its key has not been released since its last
// press (a key held since before a dialog opened included). The moments are the window system's; an
// event without one (made by the program itself) is judged by its flag alone.
// One filter on the application watches every window's key presses and releases; whatever acts on a
// press (a button, a submit, a shortcut) asks it.
class HeldKeys : public QObject {
    Q_OBJECT
public:
    // Installs the filter on the running application; a second call does nothing.
    static void install();
    // For a key press, or the shortcut override that comes before it.
    static bool isRepeat(const QKeyEvent* event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit HeldKeys(QObject* parent);

    struct Key {
        bool down = false;
        bool released = false;
        quint64 pressedAt = 0;
        quint64 releasedAt = 0;
        // The judgement of the latest press.
        bool repeat = false;
    };

    bool judge(const QKeyEvent* event);
    void release(const QKeyEvent* event);

    QHash<int, Key> _keys;
};
