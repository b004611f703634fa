#pragma once

class QDialog;
class QWidget;

// Where the keyboard goes when a dialog opens: into its first field (the dialog's focus proxy when it
// names one), and the dialog window is made the active one. A window manager may leave the keyboard
// with the window under the dialog, and without this typing goes nowhere until a click or Tab.
class DialogFocus {
public:
    // Called from a dialog's showEvent.
    static void takeKeyboard(QDialog* dialog);
    // The first control of `dialog` that takes typed input, or nothing when it has none (buttons only).
    static QWidget* firstField(QDialog* dialog);
};
