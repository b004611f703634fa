#pragma once

#include <QObject>

// Enter on a focused push or tool button presses it, on every screen and in every dialog, as Space
// does: a keyboard user who reached a button with Tab confirms it with the key a form's user presses.
// One filter on the application does this; a button that is disabled or hidden is left alone, and so
// is a toggle's segment in a form, where Enter moves on (EnterWalk).
// A held key acts once, on its fresh press (HeldKeys). Its repeats press no button, take no dialog's
// default button and open no row of a list, wherever they land: the window a held Enter opened
// included. They only walk a form's fields and break a note's lines.
class ButtonKeys : public QObject {
    Q_OBJECT
public:
    // Installs the filter on the running application (with HeldKeys); a second call does nothing.
    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ButtonKeys(QObject* parent);
};
