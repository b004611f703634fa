/*
 * Puts key presses and stored settings through the shortcut registry and checks which command a
 * combination means, how it is labelled and what is saved. Providers in one test share the
 * fixture's preferences, so building a second one stands for a restart. An update has to satisfy a
 * rule on modifiers, swaps with the command that held the combination and is saved at once.
 * Several tests reach commands by position, so the registry order matters: 0 is nav_pos, 8 is
 * nav_ledger and 10 is nav_reports.
 */
#include "core/providers/shortcut_provider.h"

#include "support/platform_fixture.h"

#include <QJsonArray>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Receives real key events and records which command each press means, the way the shell's key
// handler asks the registry.
class KeyRecorder : public QWidget {
public:
    explicit KeyRecorder(const ShortcutProvider& provider) : _provider(provider) {}
    QString lastMatch;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        const auto command = _provider.matchEvent(event->key(), event->modifiers());
        lastMatch = command ? command->id() : QStringLiteral("none");
    }

private:
    // Held by reference, so the provider must outlive the recorder; the test declares it first for
    // that reason.
    const ShortcutProvider& _provider;
};

// Clears the last result first, so a press that never reaches the widget gives an empty text
// instead of the id from the case before. A press that arrives but matches nothing gives "none".
std::string pressed(KeyRecorder& recorder, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    recorder.lastMatch.clear();
    QTest::keyClick(&recorder, key, modifiers);
    return recorder.lastMatch.toStdString();
}

// Uses the same "none" as the recorder, so a failed comparison prints a readable id on both sides.
std::string idOf(const std::optional<ShortcutCommand>& command) {
    return command ? command->id().toStdString() : "none";
}

class ShortcutProviderTest : public PlatformFixture {};

} // namespace

TEST_F(ShortcutProviderTest, RealKeyPressesMatchTheDefaultCommands) {
    ShortcutProvider provider;
    KeyRecorder recorder(provider);
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    // Modifiers must match exactly: adding Alt to Control+P, or Control to F5, leaves no command.
    // The keypad is the exception: Qt reports its Enter as a key of its own with KeypadModifier
    // set, and it must still count as Return.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* expected;
    } cases[] = {
        {Qt::Key_P, ctrl, "nav_pos"},
        {Qt::Key_P, ctrlShift, "nav_products"},
        {Qt::Key_P, Qt::ControlModifier | Qt::AltModifier, "none"},
        {Qt::Key_F5, Qt::NoModifier, "action_sync"},
        {Qt::Key_F5, ctrl, "none"},
        {Qt::Key_F2, Qt::NoModifier, "action_quick_search"},
        {Qt::Key_Comma, ctrl, "nav_settings"},
        {Qt::Key_Return, ctrl, "action_checkout"},
        {Qt::Key_Enter, ctrl | Qt::KeypadModifier, "action_checkout"},
        {Qt::Key_Return, Qt::NoModifier, "none"},
        {Qt::Key_U, ctrlShift, "action_check_updates"},
        {Qt::Key_U, ctrl, "nav_purchases"},
        {Qt::Key_B, ctrl, "action_toggle_sidebar"},
        {Qt::Key_P, Qt::NoModifier, "none"},
        {Qt::Key_B, Qt::ShiftModifier, "none"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pressed(recorder, c.key, c.modifiers), c.expected)
            << QKeySequence(c.key | c.modifiers).toString().toStdString();
    }
}

TEST_F(ShortcutProviderTest, DefaultRegistryOrderCategoriesAndLabels) {
    ShortcutProvider provider;
    const QList<ShortcutCommand> commands = provider.commands();
    ASSERT_EQ(commands.size(), 20);
    EXPECT_EQ(commands.first().id(), "nav_pos");
    EXPECT_EQ(commands.last().id(), "action_checkout");
    // 12 and 8 add up to the 20 above, so no command is left out of both lists.
    EXPECT_EQ(provider.navigationCommands().size(), 12);
    EXPECT_EQ(provider.actionCommands().size(), 8);
    EXPECT_EQ(provider.actionCommands().first().id(), "action_sync");

    // The settings list's label, then the compact hint of a button or a tooltip.
    const QHash<QString, QPair<QString, QString>> labels{
        {"nav_pos", {"Ctrl + P", "Ctrl+P"}},      {"nav_products", {"Ctrl + Shift + P", "Ctrl+Shift+P"}},
        {"nav_settings", {"Ctrl + ,", "Ctrl+,"}}, {"action_sync", {"F5", "F5"}},
        {"action_hold_sale", {"F8", "F8"}},       {"action_recall_sale", {"F7", "F7"}},
        {"action_focus_customer", {"F6", "F6"}},  {"action_checkout", {"Ctrl + ENTER", "Ctrl+Enter"}}};
    for (const ShortcutCommand& command : commands) {
        // Only the commands in the table have their labels compared; the route check after this
        // runs for all 20.
        if (labels.contains(command.id())) {
            EXPECT_EQ(command.displayLabel(), labels.value(command.id()).first) << command.id().toStdString();
            EXPECT_EQ(command.hintLabel(), labels.value(command.id()).second) << command.id().toStdString();
        }
        // Navigation commands must have a route and actions must not, so a command of either kind
        // that breaks this fails.
        EXPECT_EQ(command.route().has_value(), command.category() == ShortcutCategory::navigation);
    }
    // The labels keep the modifiers in the order given, show Meta as Win and put the letter in
    // capitals.
    const ShortcutCommand rebound = commands.first().copyWith("k", QStringList{"Meta", "Alt"});
    EXPECT_EQ(rebound.displayLabel(), "Win + Alt + K");
    EXPECT_EQ(rebound.hintLabel(), "Win+Alt+K");
}

// A key press means one command: no two defaults share a combination, and the POS's own F12 (always
// a checkout) is none of them.
TEST_F(ShortcutProviderTest, EveryDefaultCombinationIsItsOwn) {
    ShortcutProvider provider;
    for (const ShortcutCommand& command : provider.commands()) {
        // The command's own id is passed so that the search leaves it out; otherwise each command
        // would conflict with itself.
        EXPECT_EQ(
            idOf(provider.findConflict(command.effectiveKey(), command.effectiveModifiers(), command.id())),
            "none")
            << command.id().toStdString();
        EXPECT_FALSE(command.matches(Qt::Key_F12, Qt::NoModifier)) << command.id().toStdString();
    }
}

TEST_F(ShortcutProviderTest, SignaturesIgnoreModifierOrderAndKeyCaseButNotRepeats) {
    // A signature is the modifiers in sorted order joined by plus signs, then an underscore and
    // the key in capitals. Without modifiers the underscore stays, as in "_F5".
    EXPECT_EQ(ShortcutCommand::generateSignature({"Shift", "Control"}, "p"), "Control+Shift_P");
    EXPECT_EQ(ShortcutCommand::generateSignature({}, "F5"), "_F5");
    EXPECT_EQ(ShortcutCommand::generateSignature({"Shift", "Meta", "Alt", "Control"}, "x"),
              "Alt+Control+Meta+Shift_X");
    // Sorting does not remove repeats: Control given twice is a different signature from Control
    // given once.
    EXPECT_NE(ShortcutCommand::generateSignature({"Control", "Control"}, "p"),
              ShortcutCommand::generateSignature({"Control"}, "p"));

    ShortcutProvider provider;
    // The third argument is the command being edited. nav_suppliers holds this combination, so it
    // is a conflict for nav_products but not for itself.
    EXPECT_EQ(idOf(provider.findConflict("s", {"Shift", "Control"}, "nav_products")), "nav_suppliers");
    EXPECT_EQ(idOf(provider.findConflict("s", {"Shift", "Control"}, "nav_suppliers")), "none");
    EXPECT_EQ(idOf(provider.findConflict("f5", {}, "nav_pos")), "action_sync");
}

TEST_F(ShortcutProviderTest, OverridesPersistInOrderAndSurviveARestart) {
    {
        // The inner scope destroys this provider before the next one is built, so the second can
        // only know what was saved.
        ShortcutProvider provider;
        QSignalSpy changes(&provider, &ShortcutProvider::changed);
        // Taking Control+P swaps the two commands, so nav_pos holds Control+L until the next call
        // moves it to F9.
        provider.updateShortcut("nav_ledger", "P", {"Control"});
        provider.updateShortcut("nav_pos", "F9", {});
        provider.updateShortcut("no_such_command", "Q", {"Control"});
        // A swap notifies once although two commands change, and an unknown id changes nothing and
        // notifies nobody.
        EXPECT_EQ(changes.count(), 2);

        // A shared combination is allowed: the earlier command wins the key press.
        EXPECT_EQ(idOf(provider.matchEvent(Qt::Key_P, Qt::ControlModifier)), "nav_ledger")
            << "nav_pos moved to F9, so only nav_ledger holds Control+P";
        EXPECT_EQ(idOf(provider.matchEvent(Qt::Key_F9, Qt::NoModifier)), "nav_pos");
        // A reset brings the default back without a swap, so nav_pos and nav_ledger both hold
        // Control+P from here on.
        provider.resetShortcut("nav_pos");
        EXPECT_EQ(idOf(provider.matchEvent(Qt::Key_P, Qt::ControlModifier)), "nav_pos");
        EXPECT_EQ(idOf(provider.findConflict("P", {"Control"}, "nav_ledger")), "nav_pos");
        EXPECT_EQ(changes.count(), 3);
    }
    // Only customized commands are stored, so nav_pos is gone from the list after its reset. The
    // comparison is on text, so the order of the members counts too.
    EXPECT_EQ(preferences.getString(ShortcutProvider::preferencesKey),
              R"([{"id":"nav_ledger","customModifiers":["Control"],"customKey":"P"}])");

    ShortcutProvider restarted;
    EXPECT_EQ(restarted.commands().at(8).displayLabel(), "Ctrl + P");
    EXPECT_TRUE(restarted.commands().at(8).isCustomized());
    EXPECT_FALSE(restarted.commands().at(0).isCustomized());

    restarted.resetAllToDefaults();
    // Resetting everything removes the preference itself; it does not leave an empty list behind.
    EXPECT_FALSE(preferences.contains(ShortcutProvider::preferencesKey));
    ShortcutProvider afterReset;
    EXPECT_EQ(afterReset.commands().at(8).displayLabel(), "Ctrl + L");
}

TEST_F(ShortcutProviderTest, StoredOverridesAreReadStrictlyOrNotAtAll) {
    // An entry that is no object, or whose id is null or unknown, is skipped by itself. A value of
    // the wrong type refuses the whole list: in those cases the nav_ledger entry in front is well
    // formed, yet its label stays Ctrl + L.
    const struct {
        const char* name;
        // A JSON value and not a string, so that a case can store something other than text, as
        // the last one does.
        QJsonValue stored;
        QString ledgerLabel; // nav_ledger, default Ctrl + L
        QString posLabel;    // nav_pos, default Ctrl + P
    } cases[] = {
        {"later duplicate wins, unknown ids and non-objects skipped",
         QJsonValue(R"([{"id":"nav_ledger","customModifiers":["Alt"],"customKey":"1"},)"
                    R"({"id":"nav_ledger","customModifiers":["Shift"],"customKey":"l"}, 7, {"id":null},)"
                    R"({"id":"gone","customKey":"Z"}])"),
         "Shift + L", "Ctrl + P"},
        {"null key still applies the modifiers",
         QJsonValue(R"([{"id":"nav_pos","customModifiers":["Alt"],"customKey":null}])"), "Ctrl + L",
         "Alt + P"},
        {"object instead of an array", QJsonValue(R"({"id":"nav_pos","customKey":"Q"})"), "Ctrl + L",
         "Ctrl + P"},
        {"a number among the modifiers",
         QJsonValue(
             R"([{"id":"nav_ledger","customKey":"K"},{"id":"nav_pos","customModifiers":["Alt",3],"customKey":"Q"}])"),
         "Ctrl + L", "Ctrl + P"},
        {"a key that is not a text",
         QJsonValue(R"([{"id":"nav_ledger","customKey":"K"},{"id":"nav_pos","customKey":5}])"), "Ctrl + L",
         "Ctrl + P"},
        {"an id that is not a text", QJsonValue(R"([{"id":"nav_ledger","customKey":"K"},{"id":4}])"),
         "Ctrl + L", "Ctrl + P"},
        {"not JSON", QJsonValue("[{"), "Ctrl + L", "Ctrl + P"},
        {"not a text", QJsonValue(QJsonArray{}), "Ctrl + L", "Ctrl + P"},
    };
    for (const auto& c : cases) {
        preferences.setValue(ShortcutProvider::preferencesKey, c.stored);
        ShortcutProvider provider;
        EXPECT_EQ(provider.commands().at(8).displayLabel(), c.ledgerLabel) << c.name;
        EXPECT_EQ(provider.commands().at(0).displayLabel(), c.posLabel) << c.name;
        EXPECT_EQ(preferences.value(ShortcutProvider::preferencesKey), c.stored)
            << "left as stored: " << c.name;
    }
}

TEST_F(ShortcutProviderTest, ACommandWithOnlyStoredModifiersIsDroppedByTheNextSave) {
    preferences.setString(ShortcutProvider::preferencesKey,
                          R"([{"id":"nav_pos","customModifiers":["Alt"],"customKey":null}])");
    ShortcutProvider provider;
    // The null key leaves the default P in force, so the stored Alt turns the combination into
    // Alt+P.
    EXPECT_EQ(idOf(provider.matchEvent(Qt::Key_P, Qt::AltModifier)), "nav_pos");
    provider.updateShortcut("action_sync", "F9", {});
    // A save writes only commands that have a key of their own, so nav_pos is missing although its
    // Alt was in force. No modifiers are written as an empty list, not left out.
    EXPECT_EQ(preferences.getString(ShortcutProvider::preferencesKey),
              R"([{"id":"action_sync","customModifiers":[],"customKey":"F9"}])");
}

TEST_F(ShortcutProviderTest, ABindingNeedsControlAltOrMetaUnlessItsKeyIsAFunctionKey) {
    // Shift alone is not enough, as in Shift+Enter, but it may join Alt or a function key. F1 to
    // F12 need no modifier, in small letters too, while F13 falls outside that range. An empty key
    // is refused even with Control.
    const struct {
        QStringList modifiers;
        const char* key;
        bool allowed;
    } cases[] = {
        {{}, "Enter", false},
        {{}, "Space", false},
        {{}, "Escape", false},
        {{}, "TAB", false},
        {{}, "p", false},
        {{"Shift"}, "Enter", false},
        {{}, "", false},
        {{"Control"}, "", false},
        {{}, "F1", true},
        {{}, "f12", true},
        {{}, "F13", false},
        {{"Shift"}, "F5", true},
        {{"Control"}, "Enter", true},
        {{"Alt"}, "Space", true},
        {{"Meta"}, "E", true},
        {{"Shift", "Alt"}, "1", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.modifiers.join('+').toStdString() + " " + c.key);
        // bindingRefusal gives a result only when it refuses, hence the negation.
        EXPECT_EQ(!ShortcutCommand::bindingRefusal(c.modifiers, QString::fromUtf8(c.key)), c.allowed);
        ShortcutProvider provider;
        // updateShortcut has to apply the same rule by itself: a refused binding returns false and
        // leaves the command as it was.
        EXPECT_EQ(provider.updateShortcut("nav_reports", QString::fromUtf8(c.key), c.modifiers), c.allowed);
        EXPECT_EQ(provider.commands().at(10).isCustomized(), c.allowed);
        // Takes the saved override away again. The next case builds a new provider on the same
        // preferences, and a refused binding there would otherwise find the command already
        // customized.
        provider.resetAllToDefaults();
    }
}

TEST_F(ShortcutProviderTest, TakingACombinationSwapsItWithTheCommandThatHeldIt) {
    {
        ShortcutProvider provider;
        // Shift and Control in either order are the same combination as the products command's.
        EXPECT_TRUE(provider.updateShortcut("nav_sales", "p", {"Shift", "Control"}));
        // nav_sales had Control+S and nav_products had Control+Shift+P. After the swap each
        // answers to the other's keys, so neither is left without a combination.
        EXPECT_EQ(idOf(provider.matchEvent(Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier)), "nav_sales");
        EXPECT_EQ(idOf(provider.matchEvent(Qt::Key_S, Qt::ControlModifier)), "nav_products");
        // Had nav_products kept its old combination as well, it would be named here.
        EXPECT_EQ(idOf(provider.findConflict("P", {"Control", "Shift"}, "nav_sales")), "none");
        // Saving a command's own combination takes nothing from anyone.
        EXPECT_TRUE(provider.updateShortcut("nav_ledger", "L", {"Control"}));
        EXPECT_EQ(provider.commands().at(8).displayLabel(), "Ctrl + L");
    }
    // Both sides of the swap must have been saved, not just the command that was updated.
    ShortcutProvider restarted;
    EXPECT_EQ(restarted.commands().at(2).displayLabel(), "Ctrl + S");
    // The label keeps Shift before Ctrl, as the caller gave them, while matching takes them in
    // either order.
    EXPECT_EQ(restarted.commands().at(4).displayLabel(), "Shift + Ctrl + P");
    EXPECT_EQ(idOf(restarted.matchEvent(Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier)), "nav_sales");
}
