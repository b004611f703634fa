#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QAbstractButton;
class QWidget;

// Enter in a form moves on and never commits by itself. In a field, a box of several lines included,
// it moves to the next field, and from the last one to the form's main button, which takes the focus
// and is not pressed; Enter on a focused button presses it. Shift+Enter breaks a line in a box of
// several lines; Ctrl+Enter submits from any field, as the main button does (not while disabled).
// A held key's repeat (HeldKeys) may walk on between fields, but it never presses a button or
// submits: only a fresh press does, so Enter held a moment too long stops on the main button.
// A choice is a field like the others: a drop-down, a check box, a toggle or a row of chips (its
// segments are one stop, entered at the chosen one, else at the first; Space chooses, Enter moves on). Action
// buttons ("Full Paid", a quick add, an eye) are no fields: Enter passes over them. Installed on the window
// the form stands in, it takes the Enter the fields leave to their window.
class EnterWalk : public QObject {
    Q_OBJECT
public:
    EnterWalk(QWidget* window, QWidget* form, QAbstractButton* mainButton, std::function<void()> submit);

    // The form's stops that take the focus now, in focus order (a toggle by its first segment).
    QList<QWidget*> fields() const;
    // Watches the boxes of several lines and the toggles the form holds by now; call it once the form
    // is built.
    void watchFields();
    // True for a button of a walked form that Enter moves on from instead of pressing (a toggle's
    // segment); the application's own Enter-presses-a-button rule leaves it to the walk.
    static bool movesOnFrom(const QWidget* button);
    // True when a walk takes the Enter that `widget` leaves to its parents: it stands in a window or
    // a page that walks a form.
    static bool walks(const QWidget* widget);
    // The widget a key reaching `widget`'s window goes to: that window's own focus, not the
    // application's. The window system may hand the key to a window the application does not count
    // as active yet (or any more).
    static QWidget* windowFocus(const QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    qsizetype stopOf(const QList<QWidget*>& stops, const QWidget* widget) const;
    void moveOn(QWidget* from);
    void submit();
    static void enter(QWidget* stop);

    QPointer<QWidget> _window;
    QPointer<QWidget> _form;
    QPointer<QAbstractButton> _main;
    std::function<void()> _submit;
};
