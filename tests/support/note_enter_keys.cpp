/*
 * Types a two-line note into a form dialog, checking on the way that plain Enter only moves the
 * focus to the save button and Shift+Enter breaks the line. It then sends by Ctrl+Enter or by
 * Enter on that button, and returns once the send has settled, leaving its outcome unchecked.
 */
#include "support/note_enter_keys.h"

#include "core/widgets/busy_button.h"
#include "core/widgets/form_dialog.h"
#include "core/widgets/form_text_field.h"
#include "support/database_reads.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {
// Goes round more than once because handling a finished read can queue events or start another
// read.
void settle() {
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        waitForDatabaseReads();
        QTest::qWait(1);
    }
}
} // namespace

void typeNoteAndSend(FormDialog* dialog, FormTextField* note, const QString& first, const QString& second,
                     const std::function<qsizetype()>& written, bool ctrlEnter) {
    // Becomes null if closing deletes the dialog, so the check after the first Enter fails
    // cleanly.
    const QPointer<FormDialog> open(dialog);
    const qsizetype before = written();
    QWidget* editor = note->editor();
    editor->setFocus();
    EXPECT_EQ(note->helperText(), QStringLiteral("Shift+Enter starts a new line"));
    QTest::keyClicks(editor, first);
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
    ASSERT_TRUE(open && open->isVisible()) << "Enter in the note closed the dialog";
    EXPECT_EQ(QApplication::focusWidget(), dialog->saveButton());
    EXPECT_EQ(note->text(), first);
    EXPECT_EQ(written(), before) << "Enter in the note sent the form";

    editor->setFocus();
    // Puts the cursor after `first`, so the line break and `second` are appended.
    QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(editor, second);
    EXPECT_EQ(note->text(), first + QLatin1Char('\n') + second);
    if (ctrlEnter) {
        QTest::keyClick(editor, Qt::Key_Return, Qt::ControlModifier);
    } else {
        QTest::keyClick(editor, Qt::Key_Return);
        settle();
        ASSERT_EQ(QApplication::focusWidget(), dialog->saveButton());
        EXPECT_EQ(written(), before);
        QTest::keyClick(dialog->saveButton(), Qt::Key_Return);
    }
    settle();
}
