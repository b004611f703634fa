/*
 * Drives a form dialog and the pieces that go in it (pickers, toggles, amount rows, counted tabs,
 * elided labels) with simulated keys and clicks, then checks focus, text and what was saved. The
 * fixture keeps one active host window, and openForm() puts a dialog of two fields over it and
 * leaves pointers to those fields in the fixture. Keys go to the widget holding the focus, or
 * straight to a picker's popup or the dialog's window where a test needs that. Much of what
 * follows a key or click arrives through the event loop, so settle() has to run before the outcome
 * is read. Dialogs are watched through QPointer, which turns null when they are deleted.
 */
#include "core/theme/app_theme.h"
#include "core/widgets/amount_rows.h"
#include "core/widgets/app_confirm_dialog.h"
#include "core/widgets/busy_button.h"
#include "core/widgets/button_keys.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/form_dialog.h"
#include "core/widgets/form_text_field.h"
#include "core/widgets/notice_box.h"
#include "core/widgets/picker_field.h"
#include "core/widgets/segmented_toggle.h"
#include "core/widgets/tab_bar_with_counts.h"
#include "support/platform_fixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFormLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>

#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace {
// Shared ground for these tests: a shown, active host window of 1000 by 760 in the light theme,
// plus the two fields of the form opened last. Focus checks mean something only while a window of
// the application is active, which is why SetUp waits for it.
class FormPiecesTest : public PlatformFixture {
protected:
    // A fatal failure in here makes GoogleTest skip the test body, so no test runs with a host
    // that never became active; TearDown still runs.
    void SetUp() override {
        PlatformFixture::SetUp();
        AppTheme::apply(*qApp, ThemeMode::light);
        host = std::make_unique<QWidget>();
        host->resize(1000, 760);
        host->show();
        host->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
    }
    // The host goes first, taking the widgets and dialogs parented to it along while the platform
    // fixture is still up. The light theme is applied again because some tests end in the dark
    // one.
    void TearDown() override {
        host.reset();
        AppTheme::apply(*qApp, ThemeMode::light);
        PlatformFixture::TearDown();
    }
    static void settle() {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        // processEvents() called in a plain loop leaves deleteLater() requests waiting, so they
        // are sent by hand. Without this a closed dialog with WA_DeleteOnClose would still exist
        // and the isNull() checks would fail.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A customer form of two lines, in a dialog over the host window, opened and active.
    FormDialog* openForm() {
        auto* form = new QWidget;
        auto* layout = new QFormLayout(form);
        // Both pointers are overwritten by every openForm() and the fields belong to the dialog,
        // so they are good only while the dialog opened last is alive.
        name = new QLineEdit;
        name->setObjectName("name");
        phone = new QLineEdit;
        phone->setObjectName("phone");
        layout->addRow("Name", name);
        layout->addRow("Phone", phone);
        auto* dialog = new FormDialog("Add Customer", form, "Save Customer", 480, host.get());
        // Closing then deletes the dialog, so a caller holding it in a QPointer can tell closed
        // from merely hidden by asking isNull().
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which does not compile
        // in a function that returns the dialog.
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
        name->setFocus();
        settle();
        return dialog;
    }
    // Looks up the focus widget anew at each call, so a run of presses follows the focus from
    // field to field as a user's keys would. The settling afterwards lets the focus arrive before
    // the next press.
    static void press(int key) {
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key));
        settle();
    }

    std::unique_ptr<QWidget> host;
    QLineEdit* name = nullptr;
    QLineEdit* phone = nullptr;
};
} // namespace

// Goes through three saves on one dialog: the first is stopped by the check, the second reaches
// the submit and is refused, the third is accepted. The counters tell which of the two stages was
// reached.
TEST_F(FormPiecesTest, ARefusalShowsInsideAndTheDialogKeepsWhatWasTyped) {
    QPointer<FormDialog> dialog = openForm();
    // One answer per submit, in order: the first is refused with this text, the second is empty
    // and stands for success. The submit must run no more than twice, as a third call would read
    // past the end.
    QStringList refusals = {"Exception: A customer with this phone already exists.", ""};
    int checks = 0;
    int submits = 0;
    dialog->setCheck([&] {
        ++checks;
        return !name->text().isEmpty();
    });
    dialog->setSubmit([&]() -> std::optional<QString> {
        // The index is taken before the count goes up: the first submit reads entry 0 and leaves
        // submits at 1, the second reads entry 1 and turns its empty text into nullopt, which
        // means saved.
        const QString refusal = refusals.at(submits++);
        return refusal.isEmpty() ? std::nullopt : std::optional<QString>(refusal);
    });
    QSignalSpy accepted(dialog.data(), &QDialog::accepted);

    // Enter on an empty form walks to the save button and presses nothing; Enter on the focused
    // button saves: the check refuses, nothing is submitted.
    press(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), phone);
    press(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), dialog->saveButton());
    // Two presses of Enter have only moved the focus, so not even the check has run.
    EXPECT_EQ(checks, 0);
    press(Qt::Key_Return);
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(submits, 0);

    // Typed, Enter moves to the phone and from there to the button; Enter on it saves: refused,
    // still open with the input.
    name->setFocus();
    // The tags are typed on purpose: the field must give them back letter for letter after the
    // refusal.
    QTest::keyClicks(name, "Asha <b>Traders</b>");
    press(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), phone);
    QTest::keyClicks(phone, "9876543210");
    press(Qt::Key_Return);
    EXPECT_EQ(submits, 0);
    press(Qt::Key_Return);
    ASSERT_FALSE(dialog.isNull());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->refusal(), refusals.at(0));
    auto* refusalBox = dialog->refusalBox();
    ASSERT_NE(refusalBox, nullptr);
    EXPECT_TRUE(refusalBox->isVisible());
    // Plain text format makes tags inside a refusal show as typed characters instead of being laid
    // out as markup.
    EXPECT_EQ(refusalBox->textLabel()->textFormat(), Qt::PlainText);
    EXPECT_EQ(name->text(), "Asha <b>Traders</b>");
    EXPECT_EQ(phone->text(), "9876543210");
    EXPECT_EQ(accepted.size(), 0);

    // Saved the second time: the refusal goes and the dialog closes, accepted.
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    // Accepting only schedules the deletion; the pointer becomes null once settle() has sent it.
    settle();
    EXPECT_EQ(accepted.size(), 1);
    EXPECT_TRUE(dialog.isNull());
}

// Covers the three ways out: an untouched form closes on Escape, a form with text asks and stays
// on Cancel, and asks again and goes on Discard.
TEST_F(FormPiecesTest, EscapeAsksBeforeDroppingTypedInputAndClosesAnUntouchedForm) {
    QPointer<FormDialog> untouched = openForm();
    press(Qt::Key_Escape);
    EXPECT_TRUE(untouched.isNull()) << "nothing typed: closed at once";

    QPointer<FormDialog> dialog = openForm();
    QTest::keyClicks(name, "Ravi");
    press(Qt::Key_Escape);
    // The question is modal over the form, so it is the active modal widget while it is up. The
    // cast gives null when the form itself is still on top, which is how a missing question shows.
    auto* confirm = qobject_cast<AppConfirmDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(confirm, nullptr) << "asked first";
    ASSERT_FALSE(dialog.isNull());
    // "Cancel" in the question: back to the form with its text.
    auto buttons = confirm->findChildren<QPushButton*>();
    // The button is found by its label, so renaming "Cancel" in the question has to be followed
    // here, as with "Discard" below.
    auto cancel =
        std::find_if(buttons.begin(), buttons.end(), [](QPushButton* b) { return b->text() == "Cancel"; });
    ASSERT_NE(cancel, buttons.end());
    QTest::mouseClick(*cancel, Qt::LeftButton);
    settle();
    ASSERT_FALSE(dialog.isNull());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(name->text(), "Ravi");

    // Cancel of the form, then "Discard": gone.
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    settle();
    // Fetched afresh, since the earlier question has been answered and its pointer must not be
    // used again.
    confirm = qobject_cast<AppConfirmDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(confirm, nullptr);
    buttons = confirm->findChildren<QPushButton*>();
    auto discard =
        std::find_if(buttons.begin(), buttons.end(), [](QPushButton* b) { return b->text() == "Discard"; });
    ASSERT_NE(discard, buttons.end());
    QTest::mouseClick(*discard, Qt::LeftButton);
    // Two dialogs have to close one after the other, which may take more than one round of
    // settling. The loop stops as soon as the form is gone and gives up after five rounds.
    for (int i = 0; i < 5 && !dialog.isNull(); ++i)
        settle();
    EXPECT_TRUE(dialog.isNull());
}

// Keeps a save pending long enough to try Escape, Cancel and a second click against it, then waits
// for it to finish and close the dialog.
TEST_F(FormPiecesTest, AWaitingSaveIsBusyAndCannotBeCancelled) {
    QPointer<FormDialog> dialog = openForm();
    bool answered = false;
    // The coroutine suspends at the sleep and hands control back to the click, so the lines after
    // the click run while the save is still waiting. The sleep ends only when the event loop runs
    // again.
    dialog->setAsyncSubmit([&]() -> QCoro::Task<std::optional<QString>> {
        QCoro::Task<> sleeping = QCoro::sleepFor(std::chrono::milliseconds(80));
        co_await sleeping;
        answered = true;
        co_return std::nullopt;
    });
    QTest::keyClicks(name, "Meena");
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    EXPECT_TRUE(dialog->isBusy());
    EXPECT_FALSE(dialog->cancelButton()->isEnabled());
    press(Qt::Key_Escape);
    // "Meena" has been typed, so an idle form would have asked about discarding; a busy one
    // ignores Escape altogether.
    EXPECT_EQ(qobject_cast<AppConfirmDialog*>(QApplication::activeModalWidget()), nullptr);
    ASSERT_FALSE(dialog.isNull());
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton); // a second press does nothing
    // Waits in steps of 5 ms, at most 100 of them, so about half a second is allowed for a save of
    // 80 ms. It ends early once the dialog has been deleted.
    for (int i = 0; i < 100 && !dialog.isNull(); ++i) {
        QTest::qWait(5);
        settle();
    }
    EXPECT_TRUE(answered);
    EXPECT_TRUE(dialog.isNull());
}

// A supplier's name longer than its box reads from its start once chosen, whether picked from the
// list (the focus then moves on) or set from outside.
TEST_F(FormPiecesTest, APickedNameLongerThanItsBoxShowsItsStart) {
    const QString name = QStringLiteral("Kaveri Agro Wholesale (Gujarat)");
    // The search ignores what was typed and offers the one long name, so the match is certain and
    // only the way it is displayed is under test.
    auto* picker = new PickerField([&](const QString&, int) {
        return QList<PickerField::Choice>{{QStringLiteral("s-1"), name, {}}};
    });
    // Far narrower than the name, so the cursor position decides which part is in view: at 0 the
    // box shows the start, at the end it would show the tail.
    picker->setFixedWidth(120);
    auto* layout = new QVBoxLayout(host.get());
    layout->addWidget(picker);
    auto* other = new QLineEdit;
    layout->addWidget(other);
    settle();
    picker->setFocus();
    settle();
    QTest::keyClicks(picker, "kav");
    ASSERT_TRUE(picker->popup()->isVisible());
    QTest::keyClick(picker->popup(), Qt::Key_Return);
    // The popup has held the keyboard, so the host is made active again first; otherwise
    // setFocus() below would not move the application's focus.
    host->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
    other->setFocus();
    settle();
    EXPECT_EQ(picker->text(), name);
    EXPECT_EQ(picker->cursorPosition(), 0);

    // Emptied first so that the same choice is set afresh from outside, the second road to a
    // chosen name, with no key or popup involved.
    picker->setChoice(std::nullopt);
    picker->setChoice(PickerField::Choice{QStringLiteral("s-1"), name, {}});
    EXPECT_EQ(picker->cursorPosition(), 0);
}

// A chosen label too long for its box, once the focus has left: its start and an ellipsis, the bracket
// at its end that tells which supplier or product it is kept whole, and the whole label in the tooltip.
// Typed in, the box holds the whole label again. A label that fits is drawn as it is.
TEST_F(FormPiecesTest, AChosenLabelTooLongForItsBoxIsCutBeforeItsBracket) {
    // starts and ends are what the drawn text must begin and finish with. The same Kolkata label
    // appears at 280 and at 200 pixels: the wider box keeps "(West Bengal)" after the ellipsis,
    // the narrower one gives the bracket up for more of the name.
    const struct {
        const char* label;
        int width;
        const char* starts;
        const char* ends;
    } cases[] = {
        {"Kolkata Handloom Weavers Cooperative (West Bengal)", 280, "Kolkata", "… (West Bengal)"},
        {"Sharma Traders (Maharashtra)", 600, "Sharma Traders (Maharashtra)", "Sharma Traders (Maharashtra)"},
        {"Handwoven Pure Tussar Silk Saree (GST: 12.0%)", 280, "Handwoven", "… (GST: 12.0%)"},
        {"Handwoven Pure Tussar Silk Saree with Kantha Stitch", 240, "Handwoven", "…"},
        // Too narrow for the name beside its bracket: the name's start comes first.
        {"Kolkata Handloom Weavers Cooperative (West Bengal)", 200, "Kolkata Hand", "…"},
    };
    auto* layout = new QVBoxLayout(host.get());
    QList<PickerField*> pickers;
    for (const auto& c : cases) {
        // No search function is needed, as these pickers are never typed in; their choice is set
        // from outside.
        auto* picker = new PickerField({});
        picker->setFixedWidth(c.width);
        picker->setChoice(PickerField::Choice{QStringLiteral("s-1"), QString::fromUtf8(c.label), {}});
        layout->addWidget(picker, 0, Qt::AlignLeft);
        pickers << picker;
    }
    auto* other = new QLineEdit;
    layout->addWidget(other);
    layout->addStretch();
    // Keeps the focus out of all the pickers, since a picker holding it shows the whole label and
    // nothing would be cut.
    other->setFocus();
    for (const ThemeMode theme : {ThemeMode::light, ThemeMode::dark}) {
        AppTheme::apply(*qApp, theme);
        settle();
        host->grab().save(QStringLiteral(RETAIL_BINARY_DIR "/screenshots/picker_chosen_cut_") +
                          (theme == ThemeMode::dark ? "dark" : "light") + ".png");
        // pickers was filled in the order of cases, so one index serves both.
        for (qsizetype i = 0; i < pickers.size(); ++i) {
            const QString label = QString::fromUtf8(cases[i].label);
            const QString shown = pickers[i]->shownText();
            SCOPED_TRACE(shown.toStdString());
            EXPECT_TRUE(shown.startsWith(QString::fromUtf8(cases[i].starts)));
            EXPECT_TRUE(shown.endsWith(QString::fromUtf8(cases[i].ends)));
            EXPECT_EQ(pickers[i]->text(), label) << "the choice itself is whole";
            // The tooltip event is sent directly, so the test need not wait for a real mouse to
            // rest on the box.
            QHelpEvent hover(QEvent::ToolTip, pickers[i]->rect().center(),
                             pickers[i]->mapToGlobal(pickers[i]->rect().center()));
            QApplication::sendEvent(pickers[i], &hover);
            // The tip is rich text, so the label is escaped inside it and any markup characters
            // show as they are.
            const QString tip = QStringLiteral("<qt>") + label.toHtmlEscaped() + "</qt>";
            // Of these labels only the one in the 600 pixel box is drawn whole. The check there
            // asks for this label's own tip, so a tip still showing from the picker before does
            // not count. For the cut ones, a tip that is not visible is compared as an empty text
            // and fails.
            if (shown == label)
                EXPECT_FALSE(QToolTip::isVisible() && QToolTip::text() == tip) << "a whole label has no tip";
            else
                EXPECT_EQ((QToolTip::isVisible() ? QToolTip::text() : QString()).toStdString(),
                          tip.toStdString());
            QToolTip::hideText();
        }
    }
    // The first picker was cut in the loop above, so equality here shows that gaining the focus
    // brings the whole label back.
    pickers[0]->setFocus();
    settle();
    EXPECT_EQ(pickers[0]->shownText(), pickers[0]->text()) << "typed in, the box holds the whole label";
}

TEST_F(FormPiecesTest, PickerFieldListsAtMostItsLimitAndChoosesByKey) {
    QStringList asked;
    // Records each question as "text/limit" and then offers 30 matches whatever the limit, so the
    // 5 counted below prove that the picker cuts the list itself and does not rely on the search.
    auto* picker = new PickerField([&](const QString& text, int limit) {
        asked.append(QStringLiteral("%1/%2").arg(text).arg(limit));
        QList<PickerField::Choice> all;
        for (int i = 0; i < 30; ++i)
            all.append(
                {QStringLiteral("c-%1").arg(i), QStringLiteral("Customer %1 %2").arg(text).arg(i), "98765"});
        return all;
    });
    picker->setLimit(5);
    auto* layout = new QVBoxLayout(host.get());
    layout->addWidget(picker);
    auto* other = new QLineEdit;
    layout->addWidget(other);
    settle();
    picker->setFocus();
    settle();
    // Set up before any typing, so that a signal sent too early would be counted as well.
    QSignalSpy chosen(picker, &PickerField::chosen);

    QTest::keyClicks(picker, "ra");
    EXPECT_EQ(asked.last(), "ra/5");
    EXPECT_EQ(picker->matchCount(), 5);
    ASSERT_TRUE(picker->popup()->isVisible());
    // The first match, c-0, is marked when the list opens; one Down moves to c-1, and Enter
    // chooses it as "Customer ra 1".
    QTest::keyClick(picker->popup(), Qt::Key_Down);
    QTest::keyClick(picker->popup(), Qt::Key_Return);
    settle();
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toString(), "c-1");
    EXPECT_EQ(picker->text(), "Customer ra 1");
    EXPECT_FALSE(picker->popup()->isVisible());

    // Typing without choosing, then leaving: the chosen customer shows again.
    QTest::keyClicks(picker, "x");
    // Escape closes the list but leaves the stray "x" in the box; putting the chosen name back
    // happens when the focus leaves.
    QTest::keyClick(picker->popup(), Qt::Key_Escape);
    host->activateWindow(); // the offscreen platform leaves the window inactive after a popup
    ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
    EXPECT_EQ(QApplication::focusWidget(), picker);
    other->setFocus();
    settle();
    EXPECT_EQ(picker->text(), "Customer ra 1");
    EXPECT_EQ(picker->choice()->id, "c-1");

    // Cleared: no customer.
    picker->setFocus();
    picker->selectAll();
    QTest::keyClick(picker, Qt::Key_Backspace);
    settle();
    // Emptying the box counts as a choice of nobody: the stored choice goes and chosen is sent
    // with an empty id, so listeners hear of it too.
    EXPECT_FALSE(picker->choice().has_value());
    EXPECT_EQ(chosen.last().at(0).toString(), QString());
}

// Choosing from the keyboard ends on the next field, ready for its text: Enter or Tab on the marked
// match (the first, or the one Down marked) chooses it, Shift+Tab chooses it and goes back; Escape
// chooses nothing. A field the choice shows is the next one.
TEST_F(FormPiecesTest, APickersChoiceByKeyGoesOnToTheNextFieldInOrder) {
    // Each case is a list of keys sent to the open popup, the id they must choose and the object
    // name of the field that must hold the focus afterwards.
    const struct {
        const char* road;
        QList<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;
        const char* chosen; // empty: nothing chosen
        const char* focus;  // object name
    } cases[] = {
        {"Enter", {{Qt::Key_Return, {}}}, "c-0", "shown_by_choice"},
        {"Down, Enter", {{Qt::Key_Down, {}}, {Qt::Key_Return, {}}}, "c-1", "shown_by_choice"},
        {"Down, keypad Enter",
         {{Qt::Key_Down, {}}, {Qt::Key_Enter, Qt::KeypadModifier}},
         "c-1",
         "shown_by_choice"},
        {"Down, Tab", {{Qt::Key_Down, {}}, {Qt::Key_Tab, {}}}, "c-1", "shown_by_choice"},
        {"Shift+Tab", {{Qt::Key_Backtab, Qt::ShiftModifier}}, "c-0", "before"},
        {"Escape", {{Qt::Key_Escape, {}}}, "", "picker"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.road);
        // A window of its own for every case, destroyed with its fields at the end of the turn, so
        // no choice or focus carries over.
        QWidget form;
        auto* column = new QVBoxLayout(&form);
        auto* before = new QLineEdit(&form);
        before->setObjectName("before");
        auto* picker = new PickerField(
            [](const QString&, int) {
                // Both matches are offered for any text, and c-0 is the marked one at first.
                return QList<PickerField::Choice>{{"c-0", "Asha Stores", "98765"},
                                                  {"c-1", "Bala Traders", ""}};
            },
            &form);
        picker->setObjectName("picker");
        // Created between the picker and the last box, so it comes next in the tab order, but it
        // starts hidden. If the focus moved before the choice was announced, it would skip this
        // field and land on "after".
        auto* shown = new QLineEdit(&form);
        shown->setObjectName("shown_by_choice");
        shown->hide();
        auto* after = new QLineEdit(&form);
        after->setObjectName("after");
        for (QWidget* field : {static_cast<QWidget*>(before), static_cast<QWidget*>(picker),
                               static_cast<QWidget*>(shown), static_cast<QWidget*>(after)})
            column->addWidget(field);
        // An empty id hides the field again, so it is visible only while something is chosen.
        QObject::connect(picker, &PickerField::chosen, shown,
                         [shown](const QString& id) { shown->setVisible(!id.isEmpty()); });
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        picker->setFocus();
        QTest::keyClicks(picker, "a");
        ASSERT_TRUE(picker->popup()->isVisible());
        // The popup has the keyboard while it is open, so the keys go there. For "Down, Tab", Down
        // marks c-1, Tab chooses it, the hidden field appears and the focus goes to it.
        for (const auto& [key, modifiers] : c.keys)
            QTest::keyClick(picker->popup(), key, modifiers);
        settle();
        // The offscreen platform leaves the window inactive after a popup, and activating it again
        // hands the focus back to the picker, as a window manager may do: it goes on where it was.
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        settle();
        EXPECT_FALSE(picker->popup()->isVisible());
        // Having no choice is turned into an empty text, which matches the empty id expected for
        // Escape.
        EXPECT_EQ(picker->choice() ? picker->choice()->id : QString(), QString::fromUtf8(c.chosen));
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), c.focus);
    }
}

// Rows and tabs are addressed by key, not by position, and changed after they were added; the
// checks read back the text they show.
TEST_F(FormPiecesTest, AmountRowsAndTabCountsAreSetInPlace) {
    AmountRows rows;
    rows.addRow("subtotal", "Subtotal");
    // The last argument marks a signed row: 0.4 gets a plus in front of the symbol, -0.4 keeps its
    // minus next to the number, and 0 has no sign. The subtotal lacks the argument and shows no
    // plus.
    rows.addRow("round", "Round Off", AmountRows::Style::muted, true);
    rows.addDivider();
    rows.addRow("total", "Total", AmountRows::Style::total);
    rows.setAmount("subtotal", 1249.6);
    rows.setAmount("round", 0.4);
    rows.setAmount("total", 1250);
    EXPECT_EQ(rows.amountText("subtotal"), "₹ 1249.60");
    EXPECT_EQ(rows.amountText("round"), "+₹ 0.40");
    rows.setAmount("round", -0.4);
    EXPECT_EQ(rows.amountText("round"), "₹ -0.40");
    rows.setAmount("round", 0);
    EXPECT_EQ(rows.amountText("round"), "₹ 0.00");
    // The total is not set again here, so a new symbol has to redraw amounts that are already in
    // place.
    rows.setCurrencySymbol("$");
    EXPECT_EQ(rows.amountText("total"), "$ 1250.00");
    rows.setLabel("subtotal", "<b>Items</b>");
    // Checks the labels in the rows together, so the tags just set as a label can only show as
    // characters.
    for (const QLabel* label : rows.findChildren<QLabel*>())
        EXPECT_EQ(label->textFormat(), Qt::PlainText);

    auto* tabs = new TabBarWithCounts;
    tabs->addKeyedTab("catalogue", "Catalogue");
    tabs->addKeyedTab("cart", "Cart");
    tabs->setCount("cart", 3);
    tabs->setBadge("cart", "New");
    auto* layout = new QVBoxLayout(host.get());
    layout->addWidget(tabs);
    layout->addStretch();
    settle();
    EXPECT_EQ(tabs->tabText(1), "Cart (3)");
    EXPECT_EQ(tabs->badge("cart"), "New");
    // The first tab is current at this point, so the click on the second is a real change and must
    // send the key exactly once.
    QSignalSpy tab(tabs, &TabBarWithCounts::currentKeyChanged);
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    ASSERT_EQ(tab.size(), 1);
    EXPECT_EQ(tab.at(0).at(0).toString(), "cart");
    EXPECT_EQ(tabs->currentKey(), "cart");
    // A negative count takes the bracket away, so the tab reads "Cart" again and not "Cart (-1)";
    // an empty badge text follows the same way.
    tabs->setCount("cart", -1);
    tabs->setBadge("cart", "");
    EXPECT_EQ(tabs->tabText(1), "Cart");
}

// The label itself is plain text while its tooltip is rich text, so the same stored words need
// escaping in one place and not in the other.
TEST_F(FormPiecesTest, ElidedLabelShowsStoredTextPlainlyTooltipIncluded) {
    ElidedLabel label("<img src=x><b>Rice</b>");
    label.resize(60, 20);
    label.show();
    EXPECT_EQ(label.textFormat(), Qt::PlainText);
    EXPECT_EQ(label.toolTip(), "<qt>&lt;img src=x&gt;&lt;b&gt;Rice&lt;/b&gt;</qt>");
    label.setFullText("Toor & Dal");
    EXPECT_EQ(label.fullText(), "Toor & Dal");
    EXPECT_EQ(label.toolTip(), "<qt>Toor &amp; Dal</qt>");
    // At 400 pixels the words fit and text() equals the full text; in a narrower box text() may be
    // the cut form, and fullText() is the one to rely on.
    label.resize(400, 20);
    EXPECT_EQ(label.text(), "Toor & Dal");
}

// Builds a checkout form with the kit's pieces in it, makes its save fail and saves a picture per
// theme. The only checks are that the dialog becomes active and that the pictures are written.
TEST_F(FormPiecesTest, ScreenshotsOfAFormDialogInBothThemes) {
    const QString folder = QStringLiteral(RETAIL_BINARY_DIR "/screenshots");
    QDir().mkpath(folder);
    for (const ThemeMode theme : {ThemeMode::light, ThemeMode::dark}) {
        // Applied before the widgets are built, so the notice's accent, read from the current
        // theme further down, belongs to the theme being pictured.
        AppTheme::apply(*qApp, theme);
        auto* form = new QWidget;
        auto* column = new QVBoxLayout(form);
        auto* tabs = new TabBarWithCounts;
        tabs->addKeyedTab("details", "Details");
        tabs->addKeyedTab("held", "Held Sales");
        tabs->setCount("held", 2);
        tabs->setBadge("held", "New");
        column->addWidget(tabs);
        auto* mode = new SegmentedToggle({"Cash", "UPI", "Credit"});
        mode->setCurrentIndex(1);
        column->addWidget(mode);
        auto* picker = new PickerField({});
        picker->setPlaceholderText("Walk-in Customer");
        column->addWidget(picker);
        auto* notice = new NoticeBox;
        notice->setAccent(AppTheme::current().color(AppTheme::ColorRole::primary));
        notice->setIcon("info");
        notice->setText("Batch B-102 expires first and is chosen.");
        notice->setTag("FEFO");
        column->addWidget(notice);
        auto* rows = new AmountRows;
        rows->addRow("subtotal", "Subtotal");
        rows->addRow("tax", "GST", AmountRows::Style::muted);
        rows->addRow("round", "Round Off", AmountRows::Style::muted, true);
        rows->addDivider();
        rows->addRow("total", "Total", AmountRows::Style::total);
        rows->addRow("due", "Due");
        // The figures are made to agree, 1190.40 + 59.20 + 0.40 = 1250.00, but the rows add
        // nothing up: each amount is shown as it is given.
        rows->setAmount("subtotal", 1190.4);
        rows->setAmount("tax", 59.2);
        rows->setAmount("round", 0.4);
        rows->setAmount("total", 1250);
        rows->setAmount("due", 250);
        rows->setTone("due", CellTone::error);
        column->addWidget(rows);
        QPointer<FormDialog> dialog = new FormDialog("Checkout", form, "Complete Sale", 480, host.get());
        // Refusing every time keeps the dialog open after save(), with the refusal inside it for
        // the picture.
        dialog->setSubmit(
            [] { return std::optional<QString>("Exception: Stock of Toor Dal 1kg is short by 2."); });
        dialog->open();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        dialog->save();
        settle();
        const char* file = theme == ThemeMode::dark ? "kit_form_dark.png" : "kit_form_light.png";
        EXPECT_TRUE(dialog->grab().save(folder + "/" + file));
        // Marked clean before rejecting, so that closing does not stop at the question about
        // discarding changes.
        dialog->markClean();
        dialog->reject();
        settle();
        // This dialog has no WA_DeleteOnClose, so it is deleted by hand before the next theme; the
        // QPointer gives null, which delete accepts, if it has already gone.
        delete dialog.data();
    }
}

// Enter never saves from a field, whatever the form's last one is: a box followed by an action button
// (which Enter passes over), a note of several lines last or in the middle (Enter moves on, writing no
// line break; Shift+Enter breaks the line), a toggle in the middle. From the last field Enter moves
// to the save button without pressing it, and Enter on the focused button saves. Ctrl+Enter saves
// from any field, a note included.
TEST_F(FormPiecesTest, EnterMovesOnToTheSaveButtonAndOnlyTheButtonOrCtrlEnterSaves) {
    ButtonKeys::install(); // as the program runs: Enter presses a focused button
    enum class Shape { boxThenButton, noteLast, noteInTheMiddle, toggleInTheMiddle };
    const struct {
        const char* form;
        Shape shape;
        Qt::KeyboardModifiers submitFrom; // Ctrl+Enter in the last field, or Enter on the button
    } cases[] = {{"box, then an action button", Shape::boxThenButton, Qt::NoModifier},
                 {"a note last", Shape::noteLast, Qt::NoModifier},
                 {"a note last, Ctrl+Enter in it", Shape::noteLast, Qt::ControlModifier},
                 {"a note, then a box", Shape::noteInTheMiddle, Qt::NoModifier},
                 {"a toggle, then a box", Shape::toggleInTheMiddle, Qt::ControlModifier}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        auto* form = new QWidget;
        auto* column = new QVBoxLayout(form);
        auto* first = new QLineEdit;
        auto* amount = new QLineEdit;
        auto* note = new FormTextField("Remarks", "notes", FormTextField::Kind::multiLine);
        auto* toggle = new SegmentedToggle({"Inward", "Outward"});
        // The second segment is chosen so that it can be told from the first: if Enter on the
        // toggle chose anything else, the index checked at the end would no longer be 1.
        toggle->setCurrentIndex(1);
        auto* action = new QPushButton("Full Paid");
        int fullPaid = 0;
        QObject::connect(action, &QPushButton::clicked, [&] { ++fullPaid; });
        column->addWidget(first);
        // The places where Enter must stop, in order. The action button is left out on purpose, so
        // the walk fails if the focus lands on it.
        QList<QWidget*> road{first};
        switch (c.shape) {
        case Shape::boxThenButton:
            column->addWidget(amount);
            column->addWidget(action);
            road << amount;
            break;
        case Shape::noteLast:
            column->addWidget(note);
            road << note->editor();
            break;
        case Shape::noteInTheMiddle:
            column->addWidget(note);
            column->addWidget(amount);
            road << note->editor() << amount;
            break;
        case Shape::toggleInTheMiddle:
            column->addWidget(toggle);
            column->addWidget(amount);
            road << toggle->button(1) << amount; // entered at the chosen segment
            break;
        }
        QPointer<FormDialog> dialog = new FormDialog("Form", form, "Save", 480, host.get());
        int saves = 0;
        // Always refused, so the dialog stays open after a save and can be used for the Ctrl+Enter
        // check at the end.
        dialog->setSubmit([&]() -> std::optional<QString> {
            ++saves;
            return QStringLiteral("kept open");
        });
        dialog->open();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        first->setFocus();
        settle();
        // At each stop the focus is checked first and Enter then moves on. For a note followed by
        // a box the stops are first, note and amount, and the last Enter leads to the save button
        // with nothing saved.
        for (QWidget* stop : road) {
            ASSERT_EQ(QApplication::focusWidget(), stop);
            if (stop == note->editor()) {
                EXPECT_EQ(note->helperText(), "Shift+Enter starts a new line");
                QTest::keyClicks(stop, "Cheque 104422");
                // This is the one line break the note may hold. The plain Enter that leaves the
                // note comes after "second line", so a break written by it would show at the end
                // of the text.
                QTest::keyClick(stop, Qt::Key_Return, Qt::ShiftModifier);
                QTest::keyClicks(stop, "second line");
            }
            // In the Ctrl+Enter cases the last field saves by itself; the loop is left here
            // because a further plain Enter would move the focus on.
            if (c.submitFrom == Qt::ControlModifier && stop == road.last()) {
                QTest::keyClick(stop, Qt::Key_Return, Qt::ControlModifier);
                settle();
                break;
            }
            press(Qt::Key_Return);
            EXPECT_EQ(saves, 0) << "Enter in a field saved";
        }
        // The other cases must have walked to the save button with the count still at 0, so the
        // single save found below comes from the press on the button.
        if (c.submitFrom == Qt::NoModifier) {
            EXPECT_EQ(QApplication::focusWidget(), dialog->saveButton());
            EXPECT_EQ(saves, 0);
            press(Qt::Key_Return); // on the focused button
        }
        EXPECT_EQ(saves, 1);
        EXPECT_EQ(fullPaid, 0) << "Enter passed over the action button";
        EXPECT_EQ(toggle->currentIndex(), 1) << "Enter on the toggle moved on, choosing nothing";
        if (road.contains(note->editor())) {
            EXPECT_EQ(note->text(), "Cheque 104422\nsecond line") << "Enter wrote no line break";
        }
        ASSERT_FALSE(dialog.isNull());
        EXPECT_TRUE(dialog->isVisible());
        // With the button disabled (nothing to send), Ctrl+Enter sends nothing either.
        dialog->saveButton()->setEnabled(false);
        first->setFocus();
        QTest::keyClick(first, Qt::Key_Return, Qt::ControlModifier);
        settle();
        EXPECT_EQ(saves, 1);
        // Deleted outright, not closed, so no question about the typed text can come up between
        // two cases.
        delete dialog;
        settle();
    }
}

// The walk goes by the dialog window's own focus: a key the window system hands to the dialog's
// window while the application still counts another window active moves on or saves there as in an
// active dialog, and a held key's repeat still saves nothing.
TEST_F(FormPiecesTest, EnterWalksAFormWhoseWindowHasTheKeyWhileAnotherWindowIsActive) {
    ButtonKeys::install(); // as the program runs: Enter presses a focused button
    // A window apart from the host and the dialog, declared outside the loop and shown and hidden
    // once per case.
    QWidget elsewhere;
    elsewhere.setWindowTitle("another window");
    enum class Place { name, phone, saveButton };
    // start is the field that has the dialog's focus, stop the one that must have it after the
    // key, and saves the number of submits expected. A repeated Enter in the last field still
    // moves to the save button, while a repeated Ctrl+Enter leaves both the focus and the count
    // alone.
    const struct {
        const char* name;
        Place start;
        Qt::KeyboardModifiers modifiers;
        bool repeat;
        Place stop;
        int saves;
    } cases[] = {
        {"Enter in the first field", Place::name, Qt::NoModifier, false, Place::phone, 0},
        {"Enter in the last field", Place::phone, Qt::NoModifier, false, Place::saveButton, 0},
        {"a held Enter's repeat in the last field", Place::phone, Qt::NoModifier, true, Place::saveButton, 0},
        {"Enter on the save button", Place::saveButton, Qt::NoModifier, false, Place::saveButton, 1},
        {"Ctrl+Enter in the first field", Place::name, Qt::ControlModifier, false, Place::name, 1},
        {"a held Ctrl+Enter's repeat", Place::name, Qt::ControlModifier, true, Place::name, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QPointer<FormDialog> dialog = openForm();
        ASSERT_TRUE(dialog);
        int saves = 0;
        dialog->setSubmit([&]() -> std::optional<QString> {
            ++saves;
            return QStringLiteral("kept open");
        });
        // Looks the widget up when called, since openForm() builds new fields for every case and
        // pointers stored in the table would be stale.
        const auto at = [&](Place place) -> QWidget* {
            return place == Place::name    ? static_cast<QWidget*>(name)
                   : place == Place::phone ? static_cast<QWidget*>(phone)
                                           : dialog->saveButton();
        };
        // Set while the dialog is still active. A window remembers its own focus widget after
        // another window takes over, and that memory is what the walk has to go by.
        at(c.start)->setFocus(Qt::TabFocusReason);
        elsewhere.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&elsewhere));
        elsewhere.activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &elsewhere; }));
        // These two lines make sure of the situation under test: the dialog's own focus is at the
        // start field, while the application's focus is not.
        ASSERT_EQ(dialog->focusWidget(), at(c.start));
        ASSERT_NE(QApplication::focusWidget(), at(c.start));

        // Sent to the window and not to a widget, so the key takes the road of a real one and the
        // dialog's side has to find the field. The last argument marks both press and release as a
        // held key's repeat.
        QTest::simulateEvent(dialog->windowHandle(), true, Qt::Key_Return, c.modifiers, "\r", c.repeat);
        QTest::simulateEvent(dialog->windowHandle(), false, Qt::Key_Return, c.modifiers, "\r", c.repeat);
        settle();
        ASSERT_FALSE(dialog.isNull());
        EXPECT_EQ(dialog->focusWidget(), at(c.stop));
        EXPECT_EQ(saves, c.saves);
        delete dialog;
        // Hidden before the next turn, so that it does not stand in the way when openForm() waits
        // for its new dialog to become active.
        elsewhere.hide();
        settle();
    }
}
