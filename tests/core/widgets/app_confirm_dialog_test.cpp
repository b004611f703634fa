/*
 * Drives a modal question with clicks, keys and the loss of its window, and checks two separate
 * lifetimes: the task from show ends when the dialog goes, while the chosen action starts after
 * the close and may run on. Tests find the dialog through its parent window, because show hands
 * back only a task. A closed dialog is deleted later, so the tests flush pending deletes and watch
 * it through a QPointer that turns null.
 */
#include "core/widgets/app_confirm_dialog.h"

#include "core/widgets/busy_button.h"
#include "core/widgets/circular_progress.h"
#include "support/platform_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <qcoro/qcorosignal.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// Lets a test hold a confirmed action open until it says so.
class Gate : public QObject {
    Q_OBJECT
signals:
    // Awaited by the action under test, so emitting it resumes that action where it was suspended.
    void opened();
};

struct ActionLog {
    int runs = 0;
    // Starts as true so that an action that is never run cannot pass the check that the dialog had
    // closed.
    bool dialogVisibleAtStart = true;
    bool finished = false;
};

// A coroutine that is a plain function: a lambda coroutine would outlive the closure it reads from.
QCoro::Task<void> showThenMark(QWidget* screen, AppConfirmDialog::Action action, bool* done) {
    // A QCoro task starts running at the call, so the dialog is already open when this function
    // first suspends and returns to the test.
    QCoro::Task<void> shown =
        AppConfirmDialog::show(screen, "Deactivate Product", "Deactivate <b>Rice</b> 5 kg?", "Deactivate",
                               QColor(0xFFEF4444), std::move(action));
    // Resumes when the question is over, whether or not an action was run, and does not wait for
    // that action to finish.
    co_await shown;
    *done = true;
}

// Outside a running event loop, processEvents leaves deleteLater requests pending, so they are
// sent by their event type. The null receiver covers the objects of this thread.
void flushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class AppConfirmDialogTest : public PlatformFixture {
protected:
    // The window must be on screen before a test starts, as the tests check the visibility and
    // position of dialogs opened over it and click on it.
    void SetUp() override {
        PlatformFixture::SetUp();
        screen.resize(900, 600);
        screen.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    }

    // Gives null when no dialog hangs under the screen, which is also the case once a closed one
    // has been deleted.
    AppConfirmDialog* dialog() const { return screen.findChild<AppConfirmDialog*>(); }
    // Matches the whole label and needs a dialog to exist. A busy button has an empty text and is
    // not found this way, so tests fetch a button they still need before clicking it.
    QPushButton* button(const QString& text) const {
        for (auto* candidate : dialog()->findChildren<QPushButton*>()) {
            if (candidate->text() == text)
                return candidate;
        }
        return nullptr;
    }

    QWidget screen;
};

} // namespace

TEST_F(AppConfirmDialogTest, ConfirmClosesFirstThenRunsTheActionOnceAndShowDoesNotWaitForIt) {
    Gate gate;
    ActionLog log;
    bool showDone = false;
    QPointer<AppConfirmDialog> shown;
    // Runs up to the wait on the gate and stays suspended there. It refers to locals of the test,
    // so the gate is opened before the test ends.
    auto action = [&]() -> QCoro::Task<void> {
        ++log.runs;
        log.dialogVisibleAtStart = shown && shown->isVisible();
        auto opened = qCoro(&gate, &Gate::opened);
        co_await opened;
        log.finished = true;
    };
    auto task = showThenMark(&screen, action, &showDone);

    shown = dialog();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_TRUE(shown->isModal());
    ASSERT_NE(button("Cancel"), nullptr);
    auto* confirm = qobject_cast<BusyButton*>(button("Deactivate"));
    ASSERT_NE(confirm, nullptr);
    bool plainMessage = false;
    for (auto* label : shown->findChildren<QLabel*>())
        plainMessage |=
            label->text() == "Deactivate <b>Rice</b> 5 kg?" && label->textFormat() == Qt::PlainText;
    EXPECT_TRUE(plainMessage) << "text from data is shown as it is, never as markup";

    // The counts are checked without running events in between, so closing the dialog and starting
    // the action must both happen within the click.
    QTest::mouseClick(confirm, Qt::LeftButton);
    EXPECT_EQ(log.runs, 1);
    EXPECT_FALSE(log.dialogVisibleAtStart) << "the action starts after the dialog has closed";
    // The dialog is hidden but not yet deleted, since deletes are flushed at the end, so its
    // buttons can still be read here.
    EXPECT_TRUE(confirm->isBusy());
    EXPECT_FALSE(confirm->isEnabled());
    EXPECT_FALSE(button("Cancel")->isEnabled());
    EXPECT_TRUE(confirm->findChild<CircularProgress*>()->isVisibleTo(confirm));
    EXPECT_TRUE(confirm->text().isEmpty()) << "the progress circle stands in place of the label";

    // A second press cannot start the action again.
    QTest::mouseClick(confirm, Qt::LeftButton);
    EXPECT_EQ(log.runs, 1);
    // Lets a queued resume of the waiting coroutine arrive before the flag is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(showDone) << "show completes once the dialog has closed, while the action still runs";
    EXPECT_FALSE(log.finished);

    emit gate.opened();
    QCoreApplication::processEvents();
    EXPECT_TRUE(log.finished);
    QCoro::waitFor(task);
    flushDeletes();
    EXPECT_EQ(shown, nullptr) << "the dialog deletes itself once closed";
}

TEST_F(AppConfirmDialogTest, CancelAndEscapeCloseWithoutTheActionAndAClickOutsideDoesNotClose) {
    int runs = 0;
    // Has nothing to wait for; co_return is what makes the lambda a coroutine and gives it a task
    // to return.
    auto action = [&]() -> QCoro::Task<void> {
        ++runs;
        co_return;
    };

    auto first = AppConfirmDialog::show(&screen, "Confirm Logout", "Sign out?", "Logout", Qt::red, action);
    QPointer<AppConfirmDialog> shown = dialog();
    ASSERT_NE(shown, nullptr);
    // Both positions are in screen coordinates. If the dialog covered this corner, the clicks
    // below would not count as clicks outside it.
    ASSERT_FALSE(shown->geometry().contains(screen.mapToGlobal(QPoint(5, 5))));
    QTest::mouseClick(&screen, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseClick(&screen, Qt::LeftButton, Qt::NoModifier, QPoint(890, 590));
    EXPECT_TRUE(shown->isVisible()) << "a click outside leaves the dialog open";
    EXPECT_FALSE(first.isReady());

    QTest::mouseClick(button("Cancel"), Qt::LeftButton);
    // The dialog may be hidden or already deleted at this point, and either is fine; the pointer
    // is tested first to allow for both.
    EXPECT_FALSE(shown && shown->isVisible());
    QCoreApplication::processEvents();
    EXPECT_TRUE(first.isReady());
    flushDeletes();
    EXPECT_EQ(shown, nullptr);

    auto second = AppConfirmDialog::show(&screen, "Reset All Shortcuts", "Reset?", "Reset to Defaults",
                                         QColor(0xFFF59E0B), action);
    shown = dialog();
    QTest::keyClick(shown, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_TRUE(second.isReady());
    // One counter serves both dialogs, so zero here covers Cancel as well as Escape.
    EXPECT_EQ(runs, 0);
}

#include "app_confirm_dialog_test.moc"

// A question still open when its window goes (the program closing) goes with it, and whoever waits
// for the answer goes on at once, with the action not run: nothing stays suspended.
TEST_F(AppConfirmDialogTest, AQuestionStillOpenWhenItsWindowGoesEndsTheWaitWithoutTheAction) {
    // A window of its own, since the fixture's screen cannot be destroyed in the middle of a test.
    auto host = std::make_unique<QWidget>();
    host->show();
    int runs = 0;
    bool done = false;
    QCoro::Task<void> waiting = showThenMark(
        host.get(),
        [&runs]() -> QCoro::Task<void> {
            ++runs;
            co_return;
        },
        &done);
    QCoreApplication::processEvents();
    ASSERT_NE(host->findChild<AppConfirmDialog*>(), nullptr);
    host.reset();
    // No events are run after the reset, so the waiter must have been resumed while the window was
    // being destroyed.
    EXPECT_TRUE(done);
    EXPECT_TRUE(waiting.isReady());
    EXPECT_EQ(runs, 0);
}

// A question with two ways on: each answer runs its own action, once, after the dialog has closed;
// the buttons stand Cancel, the further answer, the confirm button, left to right.
TEST_F(AppConfirmDialogTest, AFurtherAnswerRunsOnlyItsOwnActionOnce) {
    // Each round builds a new dialog, because a dialog takes one answer and is then closed.
    for (const char* chosen : {"Hold and Resume", "Discard and Resume"}) {
        SCOPED_TRACE(chosen);
        QStringList ran;
        auto* question =
            new AppConfirmDialog(&screen, "Bill in the Cart", "Hold it or discard it?", "Hold and Resume",
                                 Qt::blue, AppConfirmDialog::now([&ran] { ran << "hold"; }));
        QPointer<AppConfirmDialog> alive(question);
        // Set by hand because this dialog is built directly and not through show; the null check
        // at the end of the round depends on it.
        question->setAttribute(Qt::WA_DeleteOnClose);
        BusyButton* discard = question->addChoice("Discard and Resume", Qt::red,
                                                  AppConfirmDialog::now([&ran] { ran << "discard"; }));
        question->open();
        EXPECT_LT(button("Cancel")->x(), discard->x());
        EXPECT_LT(discard->x(), question->confirmButton()->x());

        QPushButton* answer = button(chosen);
        QPushButton* other = answer == discard ? question->confirmButton() : discard;
        QTest::mouseClick(answer, Qt::LeftButton);
        // The first answer shuts out the other one. The two extra clicks below would add a second
        // entry to the list if either button still worked.
        EXPECT_FALSE(other->isEnabled());
        QTest::mouseClick(other, Qt::LeftButton);
        QTest::mouseClick(answer, Qt::LeftButton);
        EXPECT_EQ(ran, QStringList{answer == discard ? "discard" : "hold"});
        EXPECT_FALSE(alive && alive->isVisible());
        flushDeletes();
        EXPECT_EQ(alive, nullptr);
    }
}

// Tab and Shift+Tab walk the answers in the order they stand on screen, further answers included, so
// the keys from the default answer reach the one beside it, never one from the other end of the row.
TEST_F(AppConfirmDialogTest, TabWalksTheAnswersInTheOrderOnScreen) {
    auto* question = new AppConfirmDialog(&screen, "Bill in the Cart", "Hold it or discard it?",
                                          "Hold and Resume", Qt::blue, AppConfirmDialog::now([] {}));
    question->setAttribute(Qt::WA_DeleteOnClose);
    question->addChoice("Discard and Resume", Qt::red, AppConfirmDialog::now([] {}));
    question->addChoice("Hold Both", Qt::darkGreen, AppConfirmDialog::now([] {}));
    question->confirmButton()->setDefault(true);
    question->open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(question));
    question->confirmButton()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([question] { return question->confirmButton()->hasFocus(); }));
    QList<QPushButton*> onScreen = question->findChildren<QPushButton*>();
    // Sorted by position because findChildren does not promise the order on screen; this row is
    // what the key order is compared with.
    std::sort(onScreen.begin(), onScreen.end(),
              [](const QPushButton* a, const QPushButton* b) { return a->x() < b->x(); });
    QStringList row;
    for (const QPushButton* answer : onScreen)
        row << answer->text();
    ASSERT_EQ(row, (QStringList{"Cancel", "Discard and Resume", "Hold Both", "Hold and Resume"}));
    // Four presses over four buttons make a full circle, so a walk ends where it began. Keys go to
    // whatever holds the focus, and a focus on something other than a button is noted as "?".
    const auto walk = [](Qt::Key key) {
        QStringList seen;
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(QApplication::focusWidget(), key);
            auto* now = qobject_cast<QPushButton*>(QApplication::focusWidget());
            seen << (now ? now->text() : QStringLiteral("?"));
        }
        return seen.join(QStringLiteral(" > ")).toStdString();
    };
    // Starts from the rightmost answer, so the first Tab wraps round to Cancel.
    EXPECT_EQ(walk(Qt::Key_Tab), "Cancel > Discard and Resume > Hold Both > Hold and Resume");
    // Begins on "Hold and Resume" again, since the walk before ended there.
    EXPECT_EQ(walk(Qt::Key_Backtab), "Hold Both > Discard and Resume > Cancel > Hold and Resume");
    question->close();
}
