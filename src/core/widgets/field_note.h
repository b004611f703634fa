#pragma once

#include <QLabel>

// The note under a form field: its error in the error colour, or its helper text in grey. Plain
// text, wrapped, and hidden until it has something to say.
class FieldNote : public QLabel {
public:
    FieldNote(const QColor& color, QWidget* parent);

    // Shows `text`, or hides the note when it is empty.
    void say(const QString& text);
};
