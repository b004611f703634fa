#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

// Enter in a form, as its user expects it: in a field it moves to the next field, and from the last
// one it submits; a box of several lines breaks its line, unless it is the last field (a note, a
// reason), where Enter submits and Shift+Enter breaks the line; on a focused button it presses it.
// Buttons are actions ("Full Paid", a quick add, an eye), not fields: Enter passes over them.
// Installed on the window the form stands in, it takes the Enter the fields leave to their window.
class EnterWalk : public QObject {
    Q_OBJECT
public:
    EnterWalk(QWidget* window, QWidget* form, std::function<void()> submit);

    // The form's fields that take the focus now, in focus order.
    QList<QWidget*> fields() const;
    // Watches the boxes of several lines the form holds by now; call it once the form is built.
    void watchNotes();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> _window;
    QPointer<QWidget> _form;
    std::function<void()> _submit;
};
