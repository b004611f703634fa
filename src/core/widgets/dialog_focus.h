#pragma once

class QDialog;
class QWidget;

// Where the keyboard goes when a dialog opens and when it closes. On opening: into its first field
// (the dialog's focus proxy when it names one), and the dialog window is made the active one; a
// window manager may leave the keyboard with the window under the dialog, and without this typing
// goes nowhere until a click or Tab. On closing: back to the control that had it when the dialog
// opened, or, where that control is gone, hidden or disabled, to its page's first focus target; a
// page whose work goes on in one place (the POS search) takes it back there after every dialog, its
// text selected so that what is typed next replaces it. A dialog opened from a list's row (a row
// action, or Enter on the row) gives it back to that row and action, or to the row that took its
// place when the dialog's work took the row off the list; while a reload hides the list, the page's
// first focus target holds it. The window given the keyboard back is made the active one again.
class DialogFocus {
public:
    // Called from a dialog's showEvent.
    static void takeKeyboard(QDialog* dialog);
    // The first control of `dialog` that takes typed input, or nothing when it has none (buttons only).
    static QWidget* firstField(QDialog* dialog);
    // Every dialog opened from inside `page` gives the keyboard back to the page's focus proxy.
    static void returnToFocusProxy(QWidget* page);
};
