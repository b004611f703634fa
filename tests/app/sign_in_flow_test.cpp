#include "app/devcloud_app_fixture.h"
#include "app/retailer_app.h"

#include "core/platform/platform.h"
#include "core/providers/navigation_provider.h"
#include "core/providers/settings_provider.h"
#include "core/services/api_client.h"
#include "core/widgets/app_confirm_dialog.h"
#include "core/widgets/busy_button.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/form_text_field.h"
#include "core/widgets/logo_view.h"
#include "features/auth/presentation/pages/login_page.h"
#include "features/auth/presentation/pages/register_page.h"
#include "features/auth/presentation/providers/auth_provider.h"
#include "features/auth/presentation/widgets/auth_error_box.h"
#include "features/auth/presentation/widgets/auth_link_row.h"
#include "features/auth/presentation/widgets/brand_icon_tile.h"
#include "features/dashboard/presentation/pages/dashboard_page.h"
#include "features/settings/presentation/pages/settings_page.h"
#include "features/settings/presentation/widgets/settings_nav_entry.h"
#include "features/settings/presentation/widgets/settings_section_page.h"
#include "features/sync/services/sync_scheduler.h"
#include "navigation/app_shell.h"
#include "navigation/app_sidebar.h"
#include "navigation/route_stack.h"
#include "pages/splash_page.h"
#include "support/database_reads.h"
#include "support/devcloud_runner.h"
#include "support/fake_timer_service.h"
#include "support/platform_fixture.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <functional>

namespace {
// The program from its first frame, against devcloud on loopback: the splash screen, the login page,
// registration into the shell, the keyboard commands, the layout switch and signing out.
class SignInFlowTest : public DevcloudAppFixture {
protected:
    // Also takes the answers of the reads handed to the database worker, and what they queued.
    static void settle() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            waitForDatabaseReads();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static void type(FormTextField* field, const QString& text) {
        field->editor()->setFocus();
        QTest::keyClicks(field->editor(), text);
    }
    static void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), modifiers);
        settle();
    }
    template <class T> static T* shown(const QWidget& root) {
        for (T* candidate : root.findChildren<T*>())
            if (candidate->isVisible())
                return candidate;
        return nullptr;
    }
};
} // namespace

TEST_F(SignInFlowTest, SplashLoginRegistrationShellShortcutsAndSignOut) {
    RetailerApp app;
    // The gate opens on the splash screen while the stored session is restored from the event loop.
    EXPECT_NE(app.findChild<SplashPage*>(), nullptr);
    app.resize(1280, 800);
    app.show();
    app.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&app));

    // Without a stored session the restore ends at once and the gate replaces the splash by the login page.
    ASSERT_TRUE(waitFor([&] { return shown<LoginPage>(app) != nullptr; }));
    EXPECT_EQ(shown<SplashPage>(app), nullptr);
    EXPECT_EQ(app.routes()->topName(), QStringLiteral("/"));

    // Before sign-in no feature state holder exists.
    EXPECT_EQ(app.registry().madeTypes(), (QList<QByteArray>{"SettingsProvider", "AuthProvider"}));

    // On the login page no command has any effect: the shell and its handler do not exist.
    LoginPage* login = shown<LoginPage>(app);
    login->emailField()->editor()->setFocus();
    press(Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(app.registry().existing<NavigationProvider>(), nullptr);

    // Registration, opened from the login page, signs in and shows the shell on the dashboard.
    emit login->registerRequested();
    settle();
    RegisterPage* registration = shown<RegisterPage>(app);
    ASSERT_NE(registration, nullptr);
    EXPECT_EQ(app.routes()->topName(), QStringLiteral("/register"));
    type(registration->businessNameField(), QStringLiteral("Lakshmi Kirana"));
    type(registration->nameField(), QStringLiteral("Lakshmi"));
    type(registration->emailField(),
         QStringLiteral("owner%1@shop.test").arg(QCoreApplication::applicationPid()));
    type(registration->passwordField(), QStringLiteral("secret-pass-1"));
    type(registration->confirmField(), QStringLiteral("secret-pass-1"));
    QTest::mouseClick(registration->submitButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return shown<AppShell>(app) != nullptr; }))
        << app.registry().get<AuthProvider>().errorMessage().value_or(QString()).toStdString();
    settle();
    AppShell* shell = shown<AppShell>(app);
    // The registration route went; the home gate, now showing the shell, is the only route left.
    EXPECT_EQ(app.routes()->topName(), QStringLiteral("/"));
    EXPECT_EQ(app.routes()->depth(), 1);
    EXPECT_EQ(app.findChildren<AppShell*>().size(), 1);
    EXPECT_NE(qobject_cast<DashboardPage*>(shell->currentPage()), nullptr);
    EXPECT_EQ(shell->findChild<ElidedLabel*>(QStringLiteral("shell_title"))->fullText(),
              QStringLiteral("Dashboard"));

    // The commands move between routes and open or close the sidebar.
    NavigationProvider& navigation = app.registry().get<NavigationProvider>();
    SettingsProvider& settings = app.registry().get<SettingsProvider>();
    press(Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(navigation.currentRoute(), QStringLiteral("/pos"));
    press(Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(navigation.currentRoute(), QStringLiteral("/ledger"));
    ASSERT_TRUE(settings.sidebarOpen());
    press(Qt::Key_B, Qt::ControlModifier);
    EXPECT_FALSE(settings.sidebarOpen());
    press(Qt::Key_B, Qt::ControlModifier);
    EXPECT_TRUE(settings.sidebarOpen());

    // A letter typed into a text field stays there; Control with a letter is still a command.
    auto* field = new QLineEdit(shell->currentPage());
    field->show();
    field->setFocus();
    settle();
    press(Qt::Key_D);
    EXPECT_EQ(field->text(), QStringLiteral("d"));
    EXPECT_EQ(navigation.currentRoute(), QStringLiteral("/ledger"));
    press(Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(navigation.currentRoute(), QStringLiteral("/"));

    // 768 wide is the wide layout; 767 the narrow one with the overlay sidebar.
    app.resize(768, 800);
    settle();
    ASSERT_NE(shell->sidebar(), nullptr);
    EXPECT_EQ(shell->sidebar()->presentation(), SidebarPresentation::dock);
    app.resize(767, 800);
    settle();
    ASSERT_NE(shell->sidebar(), nullptr);
    EXPECT_EQ(shell->sidebar()->presentation(), SidebarPresentation::modal);

    // Signing out shows the login page again.
    QCoro::waitFor(app.registry().get<AuthProvider>().logout());
    settle();
    LoginPage* again = shown<LoginPage>(app);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(shown<AppShell>(app), nullptr);

    // Signing in from the login page leaves a single gate with a single shell.
    type(again->emailField(), QStringLiteral("owner%1@shop.test").arg(QCoreApplication::applicationPid()));
    type(again->passwordField(), QStringLiteral("secret-pass-1"));
    QTest::mouseClick(again->signInButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return shown<AppShell>(app) != nullptr; }))
        << app.registry().get<AuthProvider>().errorMessage().value_or(QString()).toStdString();
    settle();
    EXPECT_EQ(app.routes()->depth(), 1);
    EXPECT_EQ(app.findChildren<AppShell*>().size(), 1);
}

// Each page shows the brand picture once, and a refused sign-in's reason stays on the sign-in page:
// the registration page opened from it starts clean, and so does the sign-in page on the way back.
TEST_F(SignInFlowTest, ARefusedSignInsReasonIsNotCarriedOntoTheRegistrationPage) {
    RetailerApp app;
    app.resize(1280, 800);
    app.show();
    app.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&app));
    ASSERT_TRUE(waitFor([&] { return shown<LoginPage>(app) != nullptr; }));
    LoginPage* login = shown<LoginPage>(app);
    const auto brandPictures = [](const QWidget* page) {
        return page->findChildren<BrandIconTile*>().size() + page->findChildren<LogoView*>().size();
    };
    EXPECT_EQ(brandPictures(login), 1);

    type(login->emailField(), QStringLiteral("nobody@shop.test"));
    type(login->passwordField(), QStringLiteral("wrong-pass"));
    press(Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return login->errorBox()->isVisible(); }));

    QTest::mouseClick(login->findChild<AuthLinkRow*>()->link(), Qt::LeftButton);
    settle();
    RegisterPage* registration = shown<RegisterPage>(app);
    ASSERT_NE(registration, nullptr);
    EXPECT_FALSE(registration->errorBox()->isVisible());
    EXPECT_EQ(brandPictures(registration), 1);
    // The "&" of the button reads as itself, not as the mark of an Alt key.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(registration->submitButton())->text(QAccessible::Name),
              QStringLiteral("Create Store & Account"));
    QDir().mkpath(QStringLiteral(RETAIL_BINARY_DIR "/screenshots"));
    app.grab().save(QStringLiteral(RETAIL_BINARY_DIR "/screenshots/register_after_refused_sign_in.png"));

    QTest::mouseClick(registration->findChild<QToolButton*>(QStringLiteral("register_back")), Qt::LeftButton);
    settle();
    ASSERT_EQ(shown<RegisterPage>(app), nullptr);
    EXPECT_EQ(shown<LoginPage>(app), login);
    EXPECT_FALSE(login->errorBox()->isVisible());
}

TEST_F(SignInFlowTest, SigningOutFromTheSettingsScreenSignsInAgainToTheDashboard) {
    RetailerApp app;
    app.resize(1280, 800);
    app.show();
    app.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&app));
    ASSERT_TRUE(waitFor([&] { return shown<LoginPage>(app) != nullptr; }));
    LoginPage* login = shown<LoginPage>(app);
    emit login->registerRequested();
    settle();
    RegisterPage* registration = shown<RegisterPage>(app);
    ASSERT_NE(registration, nullptr);
    const QString email = QStringLiteral("settings-out%1@shop.test").arg(QCoreApplication::applicationPid());
    type(registration->businessNameField(), QStringLiteral("Meena Stores"));
    type(registration->nameField(), QStringLiteral("Meena"));
    type(registration->emailField(), email);
    type(registration->passwordField(), QStringLiteral("secret-pass-1"));
    type(registration->confirmField(), QStringLiteral("secret-pass-1"));
    QTest::mouseClick(registration->submitButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return shown<AppShell>(app) != nullptr; }));
    settle();

    // The settings command opens the screen; its sign-out card asks, then signs out.
    press(Qt::Key_Comma, Qt::ControlModifier);
    AppShell* shell = shown<AppShell>(app);
    auto* settings = qobject_cast<SettingsPage*>(shell->currentPage());
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(shell->findChild<ElidedLabel*>(QStringLiteral("shell_title"))->fullText(),
              QStringLiteral("Settings"));
    // Narrower than 768 a section covers the shell, whose commands rest until it is closed.
    app.resize(700, 800);
    settle();
    QTest::mouseClick(settings->entry(SettingsTabId::sync), Qt::LeftButton);
    settle();
    ASSERT_NE(settings->pushedPage(), nullptr);
    EXPECT_EQ(app.routes()->depth(), 2);
    EXPECT_FALSE(shell->isVisible());
    press(Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(app.registry().get<NavigationProvider>().currentRoute(), QStringLiteral("/settings"));
    QTest::mouseClick(settings->pushedPage()->backButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(app.routes()->depth(), 1);
    EXPECT_TRUE(shell->isVisible());
    app.resize(1280, 800);
    settle();
    QTest::mouseClick(settings->signOutCard(), Qt::LeftButton);
    AppConfirmDialog* confirm = nullptr;
    ASSERT_TRUE(waitFor([&] { return (confirm = shown<AppConfirmDialog>(app)) != nullptr; }));
    for (QPushButton* button : confirm->findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("Logout"))
            QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return shown<LoginPage>(app) != nullptr; }));
    settle();

    LoginPage* again = shown<LoginPage>(app);
    type(again->emailField(), email);
    type(again->passwordField(), QStringLiteral("secret-pass-1"));
    QTest::mouseClick(again->signInButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return shown<AppShell>(app) != nullptr; }));
    settle();
    shell = shown<AppShell>(app);
    EXPECT_NE(qobject_cast<DashboardPage*>(shell->currentPage()), nullptr);
    EXPECT_EQ(shell->findChild<ElidedLabel*>(QStringLiteral("shell_title"))->fullText(),
              QStringLiteral("Dashboard"));
}
