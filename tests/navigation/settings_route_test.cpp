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

#include <QComboBox>
#include <QToolButton>

namespace {
class SettingsRouteTest : public ShellFixture {
protected:
    static void click(QWidget* widget) {
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        settle();
    }
    // The shell shown at 1280x800 on the settings page; that page.
    SettingsPage* openSettings(AppShell& shell) {
        showActive(shell, 1280, 800);
        navigation().navigateTo(QStringLiteral("/settings"));
        settle();
        return qobject_cast<SettingsPage*>(shell.currentPage());
    }
};
} // namespace

TEST_F(SettingsRouteTest, ThemeAndCurrencyChosenInTheSettingsReachTheShellAndTheMoneyLabels) {
    AppShell shell;
    SettingsPage* page = openSettings(shell);
    ASSERT_NE(page, nullptr);
    auto* toggle = shell.findChild<QToolButton*>(QStringLiteral("shell_theme_toggle"));
    EXPECT_EQ(toggle->toolTip(), QStringLiteral("Switch to Dark Mode"));

    auto* appearance = qobject_cast<SettingsAppearanceSection*>(page->detailPage()->section());
    ASSERT_NE(appearance, nullptr);
    click(appearance->chip(QStringLiteral("dark")));
    EXPECT_EQ(toggle->toolTip(), QStringLiteral("Switch to Light Mode"));

    click(page->entry(SettingsTabId::currency));
    auto* currency = qobject_cast<SettingsCurrencySection*>(page->detailPage()->section());
    ASSERT_NE(currency, nullptr);
    QComboBox* combo = currency->currencyField()->comboBox();
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Down);
    QTest::keyClick(combo, Qt::Key_Down);
    settle();
    EXPECT_EQ(settings().currencyOption(), QStringLiteral("EUR (€)"));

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
    const auto type = [](FormTextField* field, const QString& text) {
        field->editor()->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(field->editor(), text);
    };
    const auto sent = [section](bool password) {
        return (password ? section->isSavingPassword() : section->isSavingPersonal()) ||
               SnackBar::current(section) != nullptr;
    };

    type(section->nameField(), QStringLiteral("Asha Devi Rao"));
    ASSERT_FALSE(sent(false));
    QTest::keyClick(section->nameField()->editor(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(sent(false)) << "Ctrl+Enter in Personal Details sent nothing";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !section->isSavingPersonal(); }, 5000));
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
