#pragma once

#include <QLabel>

#include <functional>

// The note under a form field: its error in the error colour, or its helper text in grey. Plain
// text, wrapped, and hidden until it has something to say.
class FieldNote : public QLabel {
    Q_OBJECT
public:
    enum class Kind { error, helper };

    FieldNote(Kind kind, QWidget* parent);

    // Shows `text`, or hides the note when it is empty.
    void say(const QString& text);
    Kind kind() const { return _kind; }

    // Runs a form's `check` again while its user mends what it refused: an error it no longer finds
    // goes at once; no new one appears and none changes its words while typing (a check speaks when
    // the form is sent). The keyboard stays where it is.
    static void recheck(QWidget* form, const std::function<void()>& check);

private:
    Kind _kind;
};
