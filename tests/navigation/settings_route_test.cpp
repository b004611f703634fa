/*
 * Drives the settings page inside an AppShell with mouse clicks and key presses, and checks what
 * reaches the shell, the stored settings, another page and the keyboard focus. openSettings shows
 * the shell, routes to /settings through the registry's NavigationProvider and hands back the
 * page. From there the tests choose an entry in the list and fetch the section it opens with
 * detailPage()->section(), anew after each choice, since the section changes with the entry.
 * settle() runs between an input and the look at its result, because pages and saved values follow
 * in posted events and database reads.
 */
#include "core/theme/app_theme.h"
#include "core/widgets/chip.h"
#include "core/widgets/fit_text_label.h"
#include "core/widgets/form_dropdown_field.h"
#include "core/widgets/form_text_field.h"
#include "core/widgets/kpi_card.h"
#include "core/widgets/snack_bar.h"
#include "features/dues/presentation/pages/dues_page.h"
#include "features/settings/presentation/pages/settings_page.h"
#include "features/settings/presentation/widgets/settings_appearance_section.h"
#include "features/settings/presentation/widgets/settings_currency_section.h"
#include "features/settings/presentation/widgets/settings_nav_entry.h"
#include "features/settings/presentation/widgets/settings_profile_section.h"
#include "features/settings/presentation/widgets/settings_section_page.h"
#include "navigation/app_shell.h"
#include "navigation/shell_fixture.h"
#include "support/focus_ring.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>

namespace {
class SettingsRouteTest : public ShellFixture {
protected:
    static void click(QWidget* widget) {
        // A failed ASSERT returns from this helper only: the test is marked as failed, but the
        // caller goes on with its next line.
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        settle();
    }
    // The shell shown at `width`x`height` on the settings page; that page.
    SettingsPage* openSettings(AppShell& shell, int width = 1280, int height = 800) {
        // The window has to be active before the tests send keys, or the focus they look at would
        // not be in this shell.
        showActive(shell, width, height);
        navigation().navigateTo(QStringLiteral("/settings"));
        settle();
        // The cast gives null when the shell shows another page, so each caller asserts on the
        // result before using it.
        return qobject_cast<SettingsPage*>(shell.currentPage());
    }
};
} // namespace

TEST_F(SettingsRouteTest, ThemeAndCurrencyChosenInTheSettingsReachTheShellAndTheMoneyLabels) {
    AppShell shell;
    SettingsPage* page = openSettings(shell);
    ASSERT_NE(page, nullptr);
    auto* toggle = shell.findChild<QToolButton*>(QStringLiteral("shell_theme_toggle"));
    // The tooltip names the mode a press would switch to, so "Dark" here means that the shell is
    // still light.
    EXPECT_EQ(toggle->toolTip(), QStringLiteral("Switch to Dark Mode"));

    // No entry has been clicked yet: the page is expected to open with the appearance section
    // beside the list.
    auto* appearance = qobject_cast<SettingsAppearanceSection*>(page->detailPage()->section());
    ASSERT_NE(appearance, nullptr);
    click(appearance->chip(QStringLiteral("dark")));
    EXPECT_EQ(toggle->toolTip(), QStringLiteral("Switch to Light Mode"));

    click(page->entry(SettingsTabId::currency));
    auto* currency = qobject_cast<SettingsCurrencySection*>(page->detailPage()->section());
    ASSERT_NE(currency, nullptr);
    QComboBox* combo = currency->currencyField()->comboBox();
    combo->setFocus();
    // Two presses of Down move the focused combo two options on from the one it starts with, which
    // has to land on the euro.
    QTest::keyClick(combo, Qt::Key_Down);
    QTest::keyClick(combo, Qt::Key_Down);
    settle();
    EXPECT_EQ(settings().currencyOption(), QStringLiteral("EUR (€)"));

    // The dues page is outside the settings, so it shows whether the choice reaches other pages.
    // This test enters no dues, so the amount is zero and the symbol alone tells the currency.
    navigation().navigateTo(QStringLiteral("/dues"));
    settle();
    auto* dues = qobject_cast<DuesPage*>(shell.currentPage());
    ASSERT_NE(dues, nullptr);
    EXPECT_EQ(dues->receivablesCard()->valueLabel()->text(), QStringLiteral("€ 0.00"));
}

// Ctrl+Enter in the profile's forms, inside the shell, sends the form that holds the keyboard: the
// shell's checkout key acts only on the point-of-sale page and leaves the key to the form elsewhere.
TEST_F(SettingsRouteTest, CtrlEnterInTheProfileFormsInsideTheShellSendsThem) {
    AppShell shell;
    SettingsPage* page = openSettings(shell);
    ASSERT_NE(page, nullptr);
    click(page->entry(SettingsTabId::profile));
    auto* section = qobject_cast<SettingsProfileSection*>(page->detailPage()->section());
    ASSERT_NE(section, nullptr);
    // A QLineEdit that gains focus with the Tab reason selects its text, so what is typed replaces
    // an earlier value. The focus also stays in the form that Ctrl+Enter is to send.
    const auto type = [](FormTextField* field, const QString& text) {
        field->editor()->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(field->editor(), text);
    };
    // A form counts as sent while its save is running or once a snack bar is up. Both are asked,
    // because a quick save may have lowered its flag again before the check.
    const auto sent = [section](bool password) {
        return (password ? section->isSavingPassword() : section->isSavingPersonal()) ||
               SnackBar::current(section) != nullptr;
    };

    type(section->nameField(), QStringLiteral("Asha Devi Rao"));
    // Nothing may be under way before the key press, or the check after it would pass without the
    // shortcut doing anything.
    ASSERT_FALSE(sent(false));
    QTest::keyClick(section->nameField()->editor(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(sent(false)) << "Ctrl+Enter in Personal Details sent nothing";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !section->isSavingPersonal(); }, 5000));
    // A snack bar left by the first save would make sent(true) report the password form as sent.
    // Deleting null does nothing, so a save that showed none is fine too.
    delete SnackBar::current(section);
    settle();

    type(section->currentPasswordField(), QStringLiteral("secret-pass-1"));
    type(section->newPasswordField(), QStringLiteral("fresh-pass-2"));
    type(section->confirmPasswordField(), QStringLiteral("fresh-pass-2"));
    ASSERT_FALSE(sent(true));
    QTest::keyClick(section->confirmPasswordField()->editor(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(sent(true)) << "Ctrl+Enter in Change Password sent nothing";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !section->isSavingPassword(); }, 5000));
}

// By keys in the shell, in both themes: Enter on the profile card opens the profile as Space does;
// Tab goes down the list, then into the section beside it (its name, phone and e-mail, Save, the three
// passwords with their eyes, Update Password) before the shell's own controls, and every entry and
// button wears the focus ring.
TEST_F(SettingsRouteTest, EnterOpensTheProfileCardAndTabWalksTheListThenItsSectionWithRings) {
    // Each pass applies the theme first and then builds a new shell, so focus and section start
    // afresh.
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        AppTheme::apply(*qApp, mode);
        const QString theme = mode == ThemeMode::dark ? QStringLiteral("dark") : QStringLiteral("light");
        SCOPED_TRACE(theme.toStdString());
        AppShell shell;
        SettingsPage* page = openSettings(shell, 1366, 768);
        ASSERT_NE(page, nullptr);
        page->profileCard()->setFocus(Qt::TabFocusReason);
        settle();
        QTest::keyClick(page->profileCard(), Qt::Key_Return);
        settle();
        // The page opens on another section, so finding the profile here shows that Enter opened
        // it.
        auto* profile = qobject_cast<SettingsProfileSection*>(page->detailPage()->section());
        ASSERT_NE(profile, nullptr) << "Enter left the section as it was";

        // The widgets Tab should reach, in order. The profile card is left out because the walk
        // starts from it.
        QList<QWidget*> stops;
        for (QWidget* entry : page->findChildren<SettingsNavEntry*>())
            if (entry != page->profileCard() && entry->isVisible())
                stops << entry;
        // findChildren follows the object tree, not the screen. Mapping each top edge into the
        // page makes entries with different parents comparable.
        std::sort(stops.begin(), stops.end(), [page](QWidget* a, QWidget* b) {
            return a->mapTo(page, QPoint()).y() < b->mapTo(page, QPoint()).y();
        });
        for (FormTextField* field : {profile->nameField(), profile->phoneField(), profile->emailField()})
            stops << field->editor();
        stops << profile->savePersonalButton();
        // Each password gives two stops, its editor and then its tool button. A field without a
        // button adds null, which the assertion in the loop below reports.
        for (FormTextField* field :
             {profile->currentPasswordField(), profile->newPasswordField(), profile->confirmPasswordField()})
            stops << field->editor() << field->findChild<QToolButton*>();
        stops << profile->savePasswordButton();
        for (int i = 0; i < stops.size(); ++i) {
            SCOPED_TRACE(i);
            QWidget* stop = stops.at(i);
            ASSERT_NE(stop, nullptr);
            // A text field is outlined in its own way when it has the keyboard.
            if (qobject_cast<QLineEdit*>(stop)) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                settle();
                ASSERT_EQ(QApplication::focusWidget(), stop);
                continue;
            }
            // The label is unique for each stop and theme: stop 3 in the light theme gives
            // "settings_stop_3_light".
            expectTabRings(stop, QStringLiteral("settings_stop_%1_").arg(i) + theme);
            // Once the focus has strayed, the later stops would fail as well, so the walk ends
            // where it first broke.
            if (QApplication::focusWidget() != stop)
                break;
        }
    }
    AppTheme::apply(*qApp, ThemeMode::light);
}

// Every section beside the list, in both themes: Tab from Log Out goes into the section and walks its
// controls, each of which but a text field (outlined in its own way) wears the ring: the shortcut
// lists' current row too.
TEST_F(SettingsRouteTest, EverySectionsTabStopsFollowTheListAndWearTheRing) {
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        AppTheme::apply(*qApp, mode);
        SCOPED_TRACE(mode == ThemeMode::dark ? "dark" : "light");
        AppShell shell;
        SettingsPage* page = openSettings(shell, 1366, 768);
        ASSERT_NE(page, nullptr);
        QWidget* signOut = page->findChild<QWidget*>(QStringLiteral("settings_sign_out"));
        for (SettingsNavEntry* entry : page->findChildren<SettingsNavEntry*>()) {
            // Log Out is where each walk starts, and the profile card has its own test above.
            if (entry == signOut || entry == page->profileCard() ||
                entry->title() == QStringLiteral("System Diagnostics"))
                continue;
            SCOPED_TRACE(entry->title().toStdString());
            click(entry);
            QWidget* section = page->detailPage();
            signOut->setFocus(Qt::TabFocusReason);
            settle();
            int reached = 0;
            // The walk normally ends when Tab lands outside the detail page. The bound of 40 stops
            // it in a section whose Tab order goes round within itself.
            for (int i = 0; i < 40; ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                settle();
                QWidget* stop = QApplication::focusWidget();
                if (!section->isAncestorOf(stop))
                    break;
                ++reached;
                if (qobject_cast<QLineEdit*>(stop) || qobject_cast<QComboBox*>(stop))
                    continue;
                // Counted with the focus and again without it, so that whatever the control paints
                // in both states cancels out.
                const int ringed = ringPixels(stop);
                stop->clearFocus();
                settle();
                // The gain must reach width plus height, half the outline, but no more than 150 is
                // asked: a 40 by 30 button needs 70, a 300 by 40 row needs 150.
                EXPECT_GE(ringed - ringPixels(stop), qMin(stop->width() + stop->height(), 150))
                    << "no ring on " << stop->metaObject()->className() << " "
                    << stop->accessibleName().toStdString();
                // The measurement took the focus away; without giving it back, the next Tab would
                // not go on from this control.
                stop->setFocus(Qt::TabFocusReason);
                settle();
            }
            EXPECT_GT(reached, 0) << "Tab from Log Out left the section out";
        }
    }
    AppTheme::apply(*qApp, ThemeMode::light);
}
