#pragma once

#include <QString>

#include <functional>

class FormDialog;
class FormTextField;

// A note of several lines in a form that records something, typed as a cashier would: `first` and
// Enter moves to the dialog's button and leaves the dialog open with nothing written; Shift+Enter
// breaks the line before `second`; then Ctrl+Enter in the note (`ctrlEnter`), or Enter and Enter again
// on the focused button, sends the form. `written` counts what the form writes; the caller checks what
// the sent form wrote.
void typeNoteAndSend(FormDialog* dialog, FormTextField* note, const QString& first, const QString& second,
                     const std::function<qsizetype()>& written, bool ctrlEnter);
