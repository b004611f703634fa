/*
 * Exercises the shortcut list, its edit dialog and the key recording box through real clicks and
 * key presses, and checks that the provider, the list models and the stored preferences agree
 * afterwards. The usual path is to click a command's row, wait for the dialog, record a
 * combination and save, then wait for the dialog to close before asking the provider for the
 * command again. Other tests cover search, keyboard access to the row buttons, resetting
 * everything and the order in which key handlers see a press. The last one writes pictures of the
 * screens in both themes.
 */
#include "core/theme/app_theme.h"
#include "core/widgets/app_confirm_dialog.h"
#include "core/widgets/chip.h"
#include "core/widgets/notice_box.h"
#include "core/widgets/search_field.h"
#include "core/widgets/snack_bar.h"
#include "features/settings/presentation/dialogs/shortcut_edit_dialog.h"
#include "features/settings/presentation/models/shortcut_list_model.h"
#include "features/settings/presentation/pages/settings_page.h"
#include "features/settings/presentation/pages/shortcuts_settings_page.h"
#include "features/settings/presentation/widgets/key_record_box.h"
#include "features/settings/presentation/widgets/settings_nav_entry.h"
#include "features/settings/presentation/widgets/settings_section_page.h"
#include "features/settings/presentation/widgets/shortcut_row_delegate.h"
#include "navigation/global_key_handlers.h"
#include "settings_screen_fixture.h"
#include "support/focus_ring.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QToolButton>

namespace {
class ShortcutScreensTest : public SettingsScreenFixture {
protected:
    // A null widget fails the test but returns only from this helper. Events posted by the click
    // are delivered before it returns; a dialog that opens later still has to be waited for.
    static void click(QWidget* widget) {
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        settle();
    }
    // Clicks the row of a command in its list, away from its action buttons.
    static void clickRow(QListView* list, const QString& id) {
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            const QModelIndex index = list->model()->index(row, 0);
            if (index.data(ShortcutListModel::IdRole).toString() == id) {
                // visualRect() is in the viewport's coordinates, and an item view takes its mouse
                // events there, so the click goes to the viewport and not to the list itself.
                const QRect rect = list->visualRect(index);
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                  QPoint(rect.left() + 80, rect.center().y()));
                settle();
                return;
            }
        }
        // Marks the test failed without stopping it; the caller then finds no dialog and ends at
        // its own null check.
        ADD_FAILURE() << "no row " << id.toStdString();
    }
    // Keeps the model's order, so comparing with a list also checks the sequence of the rows.
    static QStringList ids(const ShortcutListModel* model) {
        QStringList result;
        for (const ShortcutCommand& command : model->commands())
            result.append(command.id());
        return result;
    }
    // The target is looked up at each press because the focus moves between presses. With no
    // focused widget the active window gets the key, as it would from a keyboard.
    static void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target =
            QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
        settle();
    }
    // The dialog may appear only after the click has returned, so it is polled for up to two
    // seconds. It is then made the active window, because press() goes by the application's focus.
    // The result is null on a time-out, so callers check it before use.
    ShortcutEditDialog* openedDialog() {
        ShortcutEditDialog* dialog = nullptr;
        // The condition also stores the dialog it finds, so the pointer is set as soon as the wait
        // succeeds.
        waitFor([&] { return (dialog = shownDialog<ShortcutEditDialog>()) != nullptr; }, 2000);
        if (dialog) {
            dialog->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
            settle();
        }
        return dialog;
    }
    // Returns a copy of the command as it is now, so call it again after a change. An unknown id
    // yields the first command in the list, so the ids passed here must exist.
    ShortcutCommand command(const QString& id) {
        for (const ShortcutCommand& c : shortcuts().commands())
            if (c.id() == id)
                return c;
        return shortcuts().commands().first();
    }
};
} // namespace

TEST_F(ShortcutScreensTest, SearchMatchesLabelsDescriptionsAndTheShownCombination) {
    auto* page = showInStack(new ShortcutsSettingsPage, 900);
    EXPECT_EQ(QApplication::focusWidget(), page->searchField());
    // Matching ignores case, so "pOs" finds "Open POS Terminal". A combination is matched as it is
    // displayed, spaces included: "ctrl + p" finds Ctrl + P but not Ctrl + Shift + P, where Shift
    // stands between the two.
    const struct {
        const char* query;
        QStringList navigation;
        QStringList actions;
    } cases[] = {
        {"   ", {}, {}},
        {"pOs", {"nav_pos"}, {"action_focus_customer", "action_checkout"}},
        {"ctrl + p", {"nav_pos"}, {}},
        {"sidebar", {}, {"action_toggle_sidebar"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        page->searchField()->clear();
        QTest::keyClicks(page->searchField(), QString::fromUtf8(c.query));
        settle();
        // A query of spaces filters nothing. The empty lists in that row therefore do not mean "no
        // matches", and the row is checked by full counts and then skips the comparisons below.
        if (QString::fromUtf8(c.query).trimmed().isEmpty()) {
            EXPECT_EQ(page->navigationModel()->rowCount(), 12);
            EXPECT_EQ(page->actionModel()->rowCount(), 8);
            EXPECT_EQ(ids(page->navigationModel()).first(), QStringLiteral("nav_pos"));
            continue;
        }
        EXPECT_EQ(ids(page->navigationModel()), c.navigation);
        EXPECT_EQ(ids(page->actionModel()), c.actions);
        // A group without matches is hidden entirely, so no empty group is left on the page.
        EXPECT_EQ(page->navigationGroup()->isVisible(), !c.navigation.isEmpty());
        EXPECT_EQ(page->actionGroup()->isVisible(), !c.actions.isEmpty());
    }
    page->searchField()->clear();
    QTest::keyClicks(page->searchField(), QStringLiteral("zzz"));
    settle();
    EXPECT_TRUE(page->noMatchLabel()->isVisible());
    EXPECT_EQ(page->noMatchLabel()->text(), QStringLiteral("No shortcut commands found matching \"zzz\""));
}

TEST_F(ShortcutScreensTest, ResetTipsNameTheStoredDefault) {
    ShortcutProvider& provider = shortcuts();
    // The tip spells the default in its stored form, "Control+Shift+P" without spaces, whereas the
    // page displays the same keys as "Ctrl + Shift + P".
    EXPECT_EQ(ShortcutListModel::resetTip(command(QStringLiteral("nav_products"))),
              QStringLiteral("Reset to default (Control+Shift+P)"));
    EXPECT_EQ(ShortcutListModel::resetTip(command(QStringLiteral("action_sync"))),
              QStringLiteral("Reset to default (F5)"));
    // The key is passed in lower case on purpose: its key cap must still read "K", after the
    // modifier.
    provider.updateShortcut(QStringLiteral("nav_ledger"), QStringLiteral("k"), {QStringLiteral("Alt")});
    EXPECT_EQ(ShortcutListModel::keyCaps(command(QStringLiteral("nav_ledger"))), (QStringList{"Alt", "K"}));
}

TEST_F(ShortcutScreensTest, RecordingTakesModifiersThenAKeyAndSavingMarksTheCommandCustom) {
    auto* page = showInStack(new ShortcutsSettingsPage, 900);
    clickRow(page->navigationList(), QStringLiteral("nav_inventory"));
    ShortcutEditDialog* dialog = openedDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->candidatePreview(), QStringLiteral("Ctrl + I"));

    // The Alt chip stays set: recording adds modifiers and never removes one.
    click(dialog->modifierChip(QStringLiteral("Alt")));
    click(dialog->keyBox());
    EXPECT_TRUE(dialog->isRecording());
    // Pressed and released by itself. Shift is nevertheless part of the result below, so a
    // modifier counts from its press and need not be held until the final key.
    press(Qt::Key_Shift);
    EXPECT_TRUE(dialog->isRecording()); // modifiers alone leave recording on
    press(Qt::Key_K, Qt::ControlModifier);
    EXPECT_FALSE(dialog->isRecording());
    // Alt comes from the chip, Shift from the lone press, and Ctrl and K from the last one. The
    // display order is fixed: Alt was chosen first and still stands after Ctrl and Shift.
    EXPECT_EQ(dialog->candidatePreview(), QStringLiteral("Ctrl + Shift + Alt + K"));
    EXPECT_FALSE(dialog->conflictBox()->isVisible());
    click(dialog->saveButton());
    ASSERT_TRUE(waitFor([&] { return !shownDialog<ShortcutEditDialog>(); }, 2000));
    settle();
    EXPECT_EQ(command(QStringLiteral("nav_inventory")).displayLabel(),
              QStringLiteral("Ctrl + Shift + Alt + K"));
    // The inventory command is the fourth navigation row, hence index 3.
    const QModelIndex row = page->navigationModel()->index(3, 0);
    EXPECT_TRUE(row.data(ShortcutListModel::CustomizedRole).toBool());
    ASSERT_NE(SnackBar::current(page), nullptr);
    EXPECT_EQ(SnackBar::current(page)->message(),
              QStringLiteral("Updated shortcut for \"Inventory & Stock\""));

    // The row's reset puts the default back at once.
    ShortcutRowDelegate* delegate =
        qobject_cast<ShortcutRowDelegate*>(page->navigationList()->itemDelegate());
    // The delegate supplies the places of a row's icons, edit at 0 and reset at 1, in the
    // viewport's coordinates. The click must land inside the second one, as elsewhere on the row
    // it would open the dialog.
    const QRect reset = delegate->actionRects(page->navigationList()->visualRect(row), row).at(1);
    QTest::mouseClick(page->navigationList()->viewport(), Qt::LeftButton, {}, reset.center());
    settle();
    EXPECT_FALSE(command(QStringLiteral("nav_inventory")).isCustomized());
    // The click on reset is used up by the icon and does not also count as a click on the row.
    EXPECT_EQ(shownDialog<ShortcutEditDialog>(), nullptr);
}

// A row's edit and reset icons are stops after the list for the keyboard, as they are buttons for the
// mouse: Tab reaches each with a ring, each is named, Space on reset puts the default back and on edit
// opens the command's dialog. An uncustomised row offers edit alone.
TEST_F(ShortcutScreensTest, ARowsEditAndResetAreReachedByTabAndPressedBySpace) {
    AppTheme::apply(*qApp, ThemeMode::light); // the ring is the theme's
    // Customised before the page is built, so that the row offers both edit and reset from the
    // start.
    shortcuts().updateShortcut(QStringLiteral("nav_inventory"), QStringLiteral("k"), {QStringLiteral("Alt")});
    auto* page = showInStack(new ShortcutsSettingsPage, 900);
    QListView* list = page->navigationList();
    const QModelIndex row = page->navigationModel()->index(3, 0);
    ASSERT_EQ(row.data(ShortcutListModel::IdRole).toString(), QStringLiteral("nav_inventory"));
    list->setFocus(Qt::TabFocusReason);
    // The action buttons belong to the current row, so the row is made current before they are
    // looked up.
    list->setCurrentIndex(row);
    settle();
    QList<QToolButton*> actions =
        list->viewport()->findChildren<QToolButton*>(QStringLiteral("row_action_button"));
    // Two buttons for the whole list, not two for each row. Their order is relied on below: edit
    // first, then reset.
    ASSERT_EQ(actions.size(), 2);
    expectTabRings(actions.at(0), QStringLiteral("shortcut_edit_light"));
    expectTabRings(actions.at(1), QStringLiteral("shortcut_reset_light"));
    EXPECT_FALSE(actions.at(0)->accessibleName().isEmpty());
    EXPECT_FALSE(actions.at(1)->accessibleName().isEmpty());
    // The icons carry no text, so differing names are what lets a screen reader tell them apart.
    EXPECT_NE(actions.at(0)->accessibleName(), actions.at(1)->accessibleName());
    QTest::keyClick(actions.at(1), Qt::Key_Space);
    settle();
    EXPECT_FALSE(command(QStringLiteral("nav_inventory")).isCustomized());

    // Now plain: only edit follows the list, and Space on it opens the dialog.
    list->setFocus(Qt::TabFocusReason);
    // The index is fetched again because the reset has changed the model since `row` was taken.
    list->setCurrentIndex(page->navigationModel()->index(3, 0));
    settle();
    // From here the buttons are found by walking the focus and not with findChildren(), which
    // would return a hidden reset button as well.
    QTest::keyClick(list, Qt::Key_Tab);
    settle();
    auto* edit = qobject_cast<QToolButton*>(QApplication::focusWidget());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->objectName(), QStringLiteral("row_action_button"));
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget()->objectName(), QStringLiteral("row_action_button"))
        << "a hidden reset is no stop";
    // Stepping back must land on edit again, so the row's stop works in both directions.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    ASSERT_EQ(QApplication::focusWidget(), edit);
    QTest::keyClick(edit, Qt::Key_Space);
    ShortcutEditDialog* dialog = openedDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->reject();
    settle();
}

TEST_F(ShortcutScreensTest, TakingAnotherCommandsCombinationReassignsItAndSurvivesARestart) {
    auto* page = showInStack(new ShortcutsSettingsPage, 900);
    clickRow(page->navigationList(), QStringLiteral("nav_ledger"));
    ShortcutEditDialog* dialog = openedDialog();
    ASSERT_NE(dialog, nullptr);
    click(dialog->keyBox());
    // Ctrl + P belongs to the POS command at this point, while the ledger command still has its
    // default, Ctrl + L.
    press(Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(dialog->candidatePreview(), QStringLiteral("Ctrl + P"));
    ASSERT_TRUE(dialog->conflictBox()->isVisible());
    EXPECT_EQ(
        dialog->conflictBox()->textLabel()->text(),
        QStringLiteral(
            "Conflict: \"Ctrl + P\" is already bound to \"Open POS Terminal\". Saving will reassign it."));
    // A chip that makes the combination unique removes the warning at once; Ctrl alone brings it back.
    click(dialog->modifierChip(QStringLiteral("Alt")));
    // The conflict is worked out again from the whole combination at each change of a chip: Ctrl +
    // Alt + P is free, Ctrl + P is not.
    EXPECT_FALSE(dialog->conflictBox()->isVisible());
    click(dialog->modifierChip(QStringLiteral("Alt")));
    EXPECT_TRUE(dialog->conflictBox()->isVisible());
    click(dialog->saveButton());
    ASSERT_TRUE(waitFor([&] { return !shownDialog<ShortcutEditDialog>(); }, 2000));
    settle();

    // Both commands changed, and the key press belongs to the edited one alone.
    EXPECT_EQ(command(QStringLiteral("nav_ledger")).displayLabel(), QStringLiteral("Ctrl + P"));
    // The two commands swap: the one that loses Ctrl + P receives the edited command's former Ctrl
    // + L, so neither is left without a shortcut.
    EXPECT_EQ(command(QStringLiteral("nav_pos")).displayLabel(), QStringLiteral("Ctrl + L"));
    EXPECT_EQ(shortcuts().matchEvent(Qt::Key_P, Qt::ControlModifier)->id(), QStringLiteral("nav_ledger"));
    EXPECT_EQ(shortcuts().matchEvent(Qt::Key_L, Qt::ControlModifier)->id(), QStringLiteral("nav_pos"));
    EXPECT_EQ(
        SnackBar::current(page)->message(),
        QStringLiteral("Updated shortcut for \"Financial Ledger\"; \"Open POS Terminal\" now uses Ctrl + L"));
    // Row 0 is the POS command, which was not the one edited; its row has to be redrawn with the
    // new keys too.
    EXPECT_EQ(ShortcutListModel::keyCaps(page->navigationModel()->commands().at(0)),
              (QStringList{"Ctrl", "L"}));

    // A second provider stands in for a new start of the program. It shares no members with the
    // one in the registry, so the combinations it reports come from the stored preferences.
    ShortcutProvider restarted;
    for (const ShortcutCommand& c : restarted.commands()) {
        if (c.id() == QLatin1String("nav_ledger")) {
            EXPECT_EQ(c.displayLabel(), QStringLiteral("Ctrl + P"));
        }
        if (c.id() == QLatin1String("nav_pos")) {
            EXPECT_EQ(c.displayLabel(), QStringLiteral("Ctrl + L"));
        }
    }
    EXPECT_EQ(restarted.matchEvent(Qt::Key_P, Qt::ControlModifier)->id(), QStringLiteral("nav_ledger"));
}

TEST_F(ShortcutScreensTest, BareKeysAreRefusedExceptFunctionKeys) {
    auto* page = showInStack(new ShortcutsSettingsPage, 900);
    clickRow(page->actionList(), QStringLiteral("action_quick_search"));
    ShortcutEditDialog* dialog = openedDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->saveButton()->isEnabled()); // F2 alone
    // Both Enter keys, the main one and the keypad's, are recorded under the one name "Enter". Of
    // the keys listed, the function key alone may be saved without a modifier.
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* preview;
        bool allowed;
    } cases[] = {
        {Qt::Key_Enter, Qt::KeypadModifier, "Enter", false},
        {Qt::Key_Return, Qt::NoModifier, "Enter", false},
        {Qt::Key_Space, Qt::NoModifier, "Space", false},
        {Qt::Key_Escape, Qt::NoModifier, "Escape", false},
        {Qt::Key_A, Qt::NoModifier, "A", false},
        {Qt::Key_F9, Qt::NoModifier, "F9", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.preview);
        // A recorded key ends recording, so each pass has to start it again; the new key replaces
        // the one before.
        click(dialog->keyBox());
        press(c.key, c.modifiers);
        ASSERT_EQ(shownDialog<ShortcutEditDialog>(), dialog); // Escape while recording is a key, not a close
        EXPECT_EQ(dialog->candidatePreview(), QString::fromUtf8(c.preview));
        EXPECT_EQ(dialog->saveButton()->isEnabled(), c.allowed);
        // The refusal box and the save button say the same thing: whenever saving is blocked the
        // reason is visible.
        EXPECT_EQ(dialog->refusalBox()->isVisible(), !c.allowed);
    }
    // Tab while recording neither records nor moves the focus.
    click(dialog->keyBox());
    press(Qt::Key_Tab);
    EXPECT_TRUE(dialog->isRecording());
    // Tab would normally leave the box, and the next key would then go to another widget and not
    // be recorded.
    EXPECT_EQ(QApplication::focusWidget(), dialog->keyBox());
    press(Qt::Key_Space);
    EXPECT_FALSE(dialog->saveButton()->isEnabled());
    EXPECT_EQ(dialog->refusalBox()->textLabel()->text(),
              QStringLiteral("\"Space\" needs Ctrl, Alt or Win with it; only F1 to F12 can stand alone."));
    // Shift is no command modifier; Alt is.
    click(dialog->modifierChip(QStringLiteral("Shift")));
    // Shift + Space is still refused, because Shift with a key is ordinary typing.
    EXPECT_FALSE(dialog->saveButton()->isEnabled());
    click(dialog->modifierChip(QStringLiteral("Alt")));
    EXPECT_TRUE(dialog->saveButton()->isEnabled());
    // The store refuses a bare key too, whoever asks.
    EXPECT_FALSE(
        shortcuts().updateShortcut(QStringLiteral("action_quick_search"), QStringLiteral("Enter"), {}));
    EXPECT_FALSE(command(QStringLiteral("action_quick_search")).isCustomized());

    // "Reset to Default" then "Cancel" stores nothing; Escape while not recording closes too.
    click(dialog->resetButton());
    // The reset changes only the candidate in the dialog; the provider is not touched until the
    // dialog is saved.
    EXPECT_EQ(dialog->candidatePreview(), QStringLiteral("F2"));
    click(dialog->cancelButton());
    ASSERT_TRUE(waitFor([&] { return !shownDialog<ShortcutEditDialog>(); }, 2000));
    settle();
    EXPECT_FALSE(command(QStringLiteral("action_quick_search")).isCustomized());
    // No save has succeeded in this test, so no message may have appeared on the page.
    EXPECT_EQ(SnackBar::current(page), nullptr);
    clickRow(page->actionList(), QStringLiteral("action_quick_search"));
    dialog = openedDialog();
    ASSERT_NE(dialog, nullptr);
    // The reopened dialog is not recording, so the same key that was recorded as "Escape" above
    // now closes it.
    press(Qt::Key_Escape);
    EXPECT_TRUE(waitFor([&] { return !shownDialog<ShortcutEditDialog>(); }, 2000));
}

TEST_F(ShortcutScreensTest, WhileRecordingKeysReachTheBoxBeforeTheApplicationsHandlers) {
    int handled = 0;
    // The handler is application-wide and captures a local by reference, so it has to be removed
    // by its id before the test returns.
    const int id = GlobalKeyHandlers::instance().add([&](QKeyEvent*) {
        ++handled;
        return true; // a handler that would swallow every key
    });
    // A plain window with nothing but the box, so that no page or dialog can take part in the
    // handling of the keys.
    QWidget window;
    auto* box = new KeyRecordBox(&window);
    QList<int> recorded;
    QObject::connect(box, &KeyRecordBox::keyPressed, &window, [&](int key) { recorded.append(key); });
    window.resize(300, 80);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    click(box);
    ASSERT_TRUE(box->isRecording());
    press(Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(handled, 0);
    // Two entries for one press() call: QTest sends a press of the Ctrl key itself ahead of P, and
    // the box reports modifiers too.
    EXPECT_EQ(recorded, (QList<int>{Qt::Key_Control, Qt::Key_P}));
    box->setRecording(false);
    press(Qt::Key_P, Qt::ControlModifier);
    // The same press now reaches the handler, which proves it was installed all along and that
    // recording was what kept the keys from it. The exact count is left open because the Ctrl
    // press may arrive as a key of its own.
    EXPECT_GT(handled, 0);
    GlobalKeyHandlers::instance().remove(id);
}

TEST_F(ShortcutScreensTest, ResetAllAsksFirst) {
    shortcuts().updateShortcut(QStringLiteral("nav_ledger"), QStringLiteral("K"), {QStringLiteral("Alt")});
    auto* page = showInStack(new ShortcutsSettingsPage, 900);
    // Cancel comes first, while there is still a customised command that it could wrongly reset;
    // the second pass confirms and does reset it.
    for (const bool confirm : {false, true}) {
        click(page->resetAllButton());
        AppConfirmDialog* dialog = nullptr;
        ASSERT_TRUE(waitFor([&] { return (dialog = shownDialog<AppConfirmDialog>()) != nullptr; }, 2000));
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Reset All Shortcuts"));
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            if (button->text() ==
                (confirm ? QStringLiteral("Reset to Defaults") : QStringLiteral("Cancel"))) {
                click(button);
                // The click closes the dialog and settle() may delete it with its buttons, so the
                // loop must not touch another button.
                break;
            }
        }
        ASSERT_TRUE(waitFor([&] { return !shownDialog<AppConfirmDialog>(); }, 2000));
        settle();
        EXPECT_EQ(command(QStringLiteral("nav_ledger")).isCustomized(), !confirm);
    }
    EXPECT_EQ(SnackBar::current(page)->message(),
              QStringLiteral("All shortcuts have been reset to default."));
    // A full reset removes the entry from the preferences and does not store a list of defaults in
    // its place.
    EXPECT_FALSE(preferences.contains(ShortcutProvider::preferencesKey));
}

TEST_F(ShortcutScreensTest, WritesScreenshotsOfTheShortcutsPageAndTheEditDialog) {
    // The macro has to be a string literal, since it is joined to the path when the program is
    // compiled.
    const QString folder = QStringLiteral(RETAIL_BINARY_DIR "/screenshots");
    ASSERT_TRUE(QDir().mkpath(folder));
    // Gives the pictures one customised row beside the rows with default keys.
    shortcuts().updateShortcut(QStringLiteral("nav_sales"), QStringLiteral("H"), {QStringLiteral("Alt")});
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        // Applied before the page is built, so the page is created under the theme it is pictured
        // in.
        AppTheme::apply(*qApp, mode);
        const QString theme = mode == ThemeMode::dark ? QStringLiteral("dark") : QStringLiteral("light");
        auto* page = showInStack(new SettingsPage, 1200, 900);
        click(page->entry(SettingsTabId::shortcuts));
        // grab() renders the widget itself, so another window lying over it does not spoil the
        // picture.
        EXPECT_TRUE(stack->grab().save(folder + "/settings_shortcuts_" + theme + ".png"));
        auto* shortcutsPage = qobject_cast<ShortcutsSettingsPage*>(page->detailPage()->section());
        ASSERT_NE(shortcutsPage, nullptr);
        clickRow(shortcutsPage->navigationList(), QStringLiteral("nav_ledger"));
        ShortcutEditDialog* dialog = openedDialog();
        ASSERT_NE(dialog, nullptr);
        click(dialog->keyBox());
        // Ctrl + P is taken by the POS command, so the first dialog picture includes the conflict
        // warning; the click after it starts recording again for the second picture.
        press(Qt::Key_P, Qt::ControlModifier);
        EXPECT_TRUE(dialog->grab().save(folder + "/shortcut_edit_dialog_" + theme + ".png"));
        click(dialog->keyBox());
        EXPECT_TRUE(dialog->grab().save(folder + "/shortcut_edit_dialog_recording_" + theme + ".png"));
        dialog->reject();
        settle();
        stack->resize(420, 900);
        settle();
        click(page->entry(SettingsTabId::shortcuts));
        EXPECT_TRUE(stack->grab().save(folder + "/settings_shortcuts_narrow_" + theme + ".png"));
        // The page is destroyed before the next pass changes the theme, so the old widgets are not
        // restyled on the way.
        stack.reset();
    }
    // The theme belongs to the application and outlives the test, so light is put back for the
    // tests that run after this one in the same process.
    AppTheme::apply(*qApp, ThemeMode::light);
}
