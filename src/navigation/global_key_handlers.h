#pragma once

#include <QList>
#include <QObject>

#include <functional>

class QKeyEvent;
class QWidget;

// The window's list of global key handlers. Every handler sees each key event before the focused
// control does, in the order the handlers were added; the event is consumed (it never reaches the
// control) when at least one handler returns true. The shell adds its command handler while it is
// shown, and the point-of-sale page its checkout keys. No handler runs while a modal dialog or a popup
// (a menu, a combo box's list, a completer) is open: the keys belong to it, so no command acts behind
// it.
class GlobalKeyHandlers : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<bool(QKeyEvent*)>;

    static GlobalKeyHandlers& instance();

    // Returns the id that removes the handler again.
    int add(Handler handler);
    void remove(int id);
    int count() const { return static_cast<int>(_handlers.size()); }

    // Whether the control holding the keyboard focus takes typed text (line and text edits, spin
    // boxes, editable combo boxes), so plain letters must reach it.
    static bool focusIsEditableText();
    // Whether a modal dialog or a popup is open (the handlers rest meanwhile).
    static bool dialogOrPopupOpen();
    // Whether the focused control takes every key itself (it records a key combination, its
    // "takesAllKeys" property is set); the handlers rest meanwhile.
    static bool focusTakesAllKeys();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    GlobalKeyHandlers() = default;

    struct Entry {
        int id;
        Handler handler;
    };
    QList<Entry> _handlers;
    int _nextId = 1;
    bool _installed = false;
};
