/*
 * Drives the sign-in and registration pages with key and mouse events, as a user would, against a
 * devcloud started once for the whole suite. The tests build their page on the fixture's
 * AuthProvider, fill the fields, submit, and then run the event loop until the page or the
 * provider shows the outcome. The cloud's address has to be in the preferences and the fake timers
 * in place before that provider is built, and the provider has to go before the timers do.
 * Accounts stay in the cloud from one test to the next, so tests that register use a fresh e-mail.
 * Some tests also save screenshots under the build folder.
 */
#include "core/database/database_manager.h"
#include "core/database/sql_connection.h"
#include "core/enums/theme_mode.h"
#include "core/platform/platform.h"
#include "core/services/auth_service.h"
#include "core/services/gst_validation_service.h"
#include "core/theme/app_theme.h"
#include "core/widgets/busy_button.h"
#include "core/widgets/button_keys.h"
#include "core/widgets/form_text_field.h"
#include "features/auth/presentation/pages/login_page.h"
#include "features/auth/presentation/pages/register_page.h"
#include "features/auth/presentation/providers/auth_provider.h"
#include "features/auth/presentation/widgets/auth_error_box.h"
#include "features/sync/services/sync_scheduler.h"
#include "support/devcloud_runner.h"
#include "support/fake_timer_service.h"
#include "support/platform_fixture.h"

#include <QApplication>
#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {
// Two lifetimes meet here: the devcloud lives as long as the suite, while the provider and the
// timers are new for each test. A test may therefore rely on starting signed out, but not on an
// empty cloud.
class AuthPagesTest : public PlatformFixture {
protected:
    static void SetUpTestSuite() {
        devcloud = std::make_unique<DevcloudRunner>();
        ASSERT_TRUE(devcloud->start()) << devcloud->errorString().toStdString();
    }
    static void TearDownTestSuite() { devcloud.reset(); }
    // The order matters: the base fixture comes first, then the timers and the cloud's address,
    // and the provider last, because its constructor sets off the restore of a stored session.
    void SetUp() override {
        PlatformFixture::SetUp();
        Platform::setTimers(&timers);
        preferences.setString(QStringLiteral("retailer_api_base_url"), devcloud->baseUrl());
        auth = std::make_unique<AuthProvider>();
        // Lets the restore begun by the constructor run. With no stored token it ends as
        // unauthenticated, the status that the "nothing was sent" checks below compare with.
        QCoreApplication::processEvents();
    }
    // Undoes SetUp from the top down. The scheduler is a singleton that outlives the test, so it
    // is disposed while the timers are still installed; the pointer to them is then cleared
    // because they are a member and die with the fixture.
    void TearDown() override {
        auth.reset();
        SyncScheduler::instance().dispose();
        Platform::setTimers(nullptr);
        PlatformFixture::TearDown();
    }

    // Adds to what the field already holds, so tests that loop over cases clear the field first.
    // An empty text sends no key but still moves the focus.
    static void type(FormTextField* field, const QString& text) {
        QWidget* editor = field->editor();
        editor->setFocus();
        QTest::keyClicks(editor, text);
    }
    static void press(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    // Polls up to 300 times with 20 ms between, about 6 seconds in real time. QTest::qWait runs
    // the event loop meanwhile, which is what lets network replies and coroutines go on. A
    // condition already true returns at once without running any events. The condition is asked
    // once more at the end, so it must not change anything.
    static bool waitFor(const std::function<bool()>& condition) {
        for (int i = 0; i < 300 && !condition(); ++i)
            QTest::qWait(20);
        return condition();
    }
    // Shows the page active at 900x600, shorter than the form, and answers the area the form scrolls
    // in; none if the page did not become active.
    static QScrollArea* showShorterThanTheForm(RegisterPage& page) {
        page.resize(900, 600);
        page.show();
        page.activateWindow();
        return QTest::qWaitForWindowActive(&page) ? page.findChild<QScrollArea*>() : nullptr;
    }
    static QString uniqueEmail() {
        static int n = 0;
        return QStringLiteral("page%1.%2@shop.test").arg(QCoreApplication::applicationPid()).arg(++n);
    }

    // Static because gtest builds a new fixture object for each test, and a plain member could not
    // carry the running devcloud from one to the next.
    static inline std::unique_ptr<DevcloudRunner> devcloud;
    // Runs on the base fixture's clock, so the scheduler's timers do not fire just because a test
    // waits. The waits in waitFor and QTest::qWait still take real time.
    FakeTimerService timers{clock};
    std::unique_ptr<AuthProvider> auth;
};
} // namespace

// The first two cases stop at the page's own checks; the third passes them and really goes to the
// cloud. An empty string in the error columns means that the field must show no message.
TEST_F(AuthPagesTest, LoginChecksFieldsOnlyOnSubmit) {
    LoginPage page(*auth);
    page.show();
    struct Case {
        QString email;
        QString password;
        QString emailError;
        QString passwordError;
    };
    // Blanks alone count as no e-mail, yet blanks alone count as a password. " a@b " passes
    // without a dot after the @, which the registration page does ask for: there "owner@shop" is
    // refused.
    const Case cases[] = {
        {QStringLiteral("   "), QString(), QStringLiteral("Please enter your email"),
         QStringLiteral("Please enter your password")},
        {QStringLiteral("owner.shop.in"), QStringLiteral("x"), QStringLiteral("Enter a valid email address"),
         QString()},
        {QStringLiteral(" a@b "), QStringLiteral("   "), QString(), QString()}, // blanks pass both checks
    };
    for (const auto& c : cases) {
        // editor() answers a plain QWidget. The cast holds for single-line fields such as these
        // two; it must not be copied for the address, whose editor takes line breaks.
        static_cast<QLineEdit*>(page.emailField()->editor())->clear();
        static_cast<QLineEdit*>(page.passwordField()->editor())->clear();
        type(page.emailField(), c.email);
        type(page.passwordField(), c.password);
        // Looked at before the first press, while no message can be left over from an earlier
        // case.
        if (&c == &cases[0]) {
            EXPECT_TRUE(page.emailField()->error().isEmpty()); // nothing is checked while typing
        }
        press(page.signInButton());
        EXPECT_EQ(page.emailField()->error(), c.emailError) << c.email.toStdString();
        EXPECT_EQ(page.passwordField()->error(), c.passwordError) << c.email.toStdString();
        // Matters for the last case: without it the page would be destroyed while its sign-in is
        // still under way. The refused cases are not authenticating, so they pass straight
        // through. How the sign-in ends is not judged here.
        waitFor([&] { return auth->status() != AuthStatus::authenticating; });
    }
}

TEST_F(AuthPagesTest, RefusedSignInShowsTheReasonAndKeepsTheFields) {
    LoginPage page(*auth);
    page.show();
    type(page.emailField(), QStringLiteral("nobody@shop.test"));
    type(page.passwordField(), QStringLiteral("wrong-pass"));
    QTest::keyClick(page.passwordField()->editor(), Qt::Key_Return);
    // Read before the event loop runs again, so the page has to turn busy within the key press
    // itself and not when the reply comes.
    EXPECT_TRUE(page.signInButton()->isBusy());
    ASSERT_TRUE(waitFor([&] { return page.errorBox()->isVisible(); }));
    EXPECT_FALSE(page.errorBox()->message().isEmpty());
    EXPECT_FALSE(page.signInButton()->isBusy());
    EXPECT_EQ(page.emailField()->text(), QStringLiteral("nobody@shop.test"));
    EXPECT_EQ(page.passwordField()->text(), QStringLiteral("wrong-pass"));
}

TEST_F(AuthPagesTest, PasswordEyeShowsAndHidesTheText) {
    LoginPage page(*auth);
    page.show();
    EXPECT_TRUE(page.passwordField()->isTextHidden());
    page.passwordField()->visibilityButton()->click();
    EXPECT_FALSE(page.passwordField()->isTextHidden());
    page.passwordField()->visibilityButton()->click();
    EXPECT_TRUE(page.passwordField()->isTextHidden());
}

// The business name and the owner's name stay empty in every case. That keeps the form from being
// sent even where the four typed fields are right, and it makes both "required" messages appear at
// each press.
TEST_F(AuthPagesTest, RegistrationChecksTable) {
    RegisterPage page(*auth);
    page.show();
    struct Case {
        QString email;
        QString password;
        QString confirm;
        QString phone;
        QString emailError;
        QString passwordError;
        QString confirmError;
        QString phoneError;
    };
    const QString badPhone = QStringLiteral("Enter a valid phone number");
    // Second case: "12345" is one character short, but it matches its confirmation, so that field
    // stays silent. Third: blanks around the e-mail are ignored, while "secret1" and "secret1 "
    // differ, so passwords are compared as typed. Fourth: six blanks are long enough for a
    // password, and "98765" is refused as a phone number although it is all digits. The first case
    // shows that the phone may be left empty.
    const Case cases[] = {
        {QString(), QString(), QString(), QString(), QStringLiteral("Email is required"),
         QStringLiteral("Password is required"), QStringLiteral("Please confirm your password"), QString()},
        {QStringLiteral("owner@shop"), QStringLiteral("12345"), QStringLiteral("12345"),
         QStringLiteral("98ab!@"), QStringLiteral("Enter a valid email address"),
         QStringLiteral("Password must be at least 6 characters"), QString(), badPhone},
        {QStringLiteral(" owner@shop.in "), QStringLiteral("secret1"), QStringLiteral("secret1 "),
         QStringLiteral("+91 98765 43210"), QString(), QString(), QStringLiteral("Passwords do not match"),
         QString()},
        {QStringLiteral("owner@shop.in"), QStringLiteral("      "), QStringLiteral("      "),
         QStringLiteral("98765"), QString(), QString(), QString(), badPhone},
    };
    for (const auto& c : cases) {
        for (FormTextField* f :
             {page.emailField(), page.phoneField(), page.passwordField(), page.confirmField()})
            static_cast<QLineEdit*>(f->editor())->clear();
        type(page.emailField(), c.email);
        type(page.phoneField(), c.phone);
        type(page.passwordField(), c.password);
        type(page.confirmField(), c.confirm);
        press(page.submitButton());
        EXPECT_EQ(page.businessNameField()->error(), QStringLiteral("Business name is required"));
        EXPECT_EQ(page.nameField()->error(), QStringLiteral("Your name is required"));
        EXPECT_EQ(page.phoneField()->error(), c.phoneError) << c.phone.toStdString();
        EXPECT_EQ(page.emailField()->error(), c.emailError) << c.email.toStdString();
        EXPECT_EQ(page.passwordField()->error(), c.passwordError) << c.password.toStdString();
        EXPECT_EQ(page.confirmField()->error(), c.confirmError) << c.confirm.toStdString();
    }
    EXPECT_EQ(auth->status(), AuthStatus::unauthenticated); // nothing was sent
}

// A registration number typed as a GSTIN (15 characters beginning with two digits) must be a GSTIN
// that can exist, judged as the customer form judges one; it is refused under its field and nothing
// is sent. Any other number goes as typed, and the field says what a store without a GSTIN bills.
TEST_F(AuthPagesTest, RegistrationRefusesAGstinThatCannotExistUnderItsField) {
    RegisterPage page(*auth);
    // Taller than in the other tests, for the screenshot taken at the end.
    page.resize(900, 1100);
    page.show();
    const QString cashMemoLine =
        QStringLiteral("A store registered without a GSTIN bills cash memos, not tax invoices.");
    EXPECT_EQ(page.registrationNoField()->helperText(), cashMemoLine);
    struct Case {
        QString registrationNo;
        QString error;
    };
    // The first number differs from the accepted fifth one in its last character alone, A for V,
    // so its form is right and its check character wrong. The second is the same number in small
    // letters with blanks around it, and is judged alike. The fourth has the F and the 1 at places
    // 12 and 13 exchanged, which breaks the form before the check character counts.
    const Case cases[] = {
        {QStringLiteral("27AAPFU0939F1ZA"), GstValidationService::wrongCheckText},
        {QStringLiteral(" 27aapfu0939f1za "), GstValidationService::wrongCheckText},
        {QStringLiteral("99AAPFU0939F1ZV"), GstValidationService::invalidFormText}, // no state 99
        {QStringLiteral("27AAPFU09391FZV"), GstValidationService::invalidFormText},
        {QStringLiteral("27AAPFU0939F1ZV"), QString()},
        {QStringLiteral("KA-BLR-TL-2024-00123"), QString()},
        {QStringLiteral("27AAPFU0939F1Z"), QString()}, // 14 characters: no GSTIN meant
        {QString(), QString()},
    };
    // Kept in a variable because the query at the end looks for this very address in the cloud.
    const QString email = uniqueEmail();
    type(page.businessNameField(), QStringLiteral("Kaveri Stores"));
    type(page.nameField(), QStringLiteral("Kaveri"));
    type(page.emailField(), email);
    // Too short for the page: the other checks stop every case, so only the field's own message differs.
    type(page.passwordField(), QStringLiteral("12345"));
    type(page.confirmField(), QStringLiteral("12345"));
    for (const auto& c : cases) {
        static_cast<QLineEdit*>(page.registrationNoField()->editor())->clear();
        type(page.registrationNoField(), c.registrationNo);
        press(page.submitButton());
        EXPECT_EQ(page.registrationNoField()->error(), c.error) << c.registrationNo.toStdString();
        // A registration that starts sets the provider to authenticating at once, so reading the
        // status right after the press is enough to catch one.
        EXPECT_EQ(auth->status(), AuthStatus::unauthenticated) << c.registrationNo.toStdString();
    }

    // With every other field right, the refused GSTIN alone keeps the registration from being sent.
    for (FormTextField* f : {page.passwordField(), page.confirmField(), page.registrationNoField()})
        static_cast<QLineEdit*>(f->editor())->clear();
    type(page.passwordField(), QStringLiteral("secret-pass-1"));
    type(page.confirmField(), QStringLiteral("secret-pass-1"));
    type(page.registrationNoField(), QStringLiteral("27AAPFU0939F1ZA"));
    press(page.submitButton());
    EXPECT_EQ(page.registrationNoField()->error(), GstValidationService::wrongCheckText);
    EXPECT_EQ(auth->status(), AuthStatus::unauthenticated);
    // Gives a request sent by mistake time to reach the cloud; without the wait, a count of 0
    // could merely mean that it had not arrived yet.
    QTest::qWait(200);
    // Reads the devcloud's own database file, so the check does not depend on what the page or the
    // provider reports.
    SqlConnection cloud(QDir(devcloud->dataFolder()).filePath(QStringLiteral("devcloud.db")));
    EXPECT_EQ(
        cloud.queryValue(QStringLiteral("SELECT COUNT(*) FROM users WHERE email = ?"), {email}).integer(), 0);
    // RETAIL_BINARY_DIR has to be a string literal, since it is joined to the folder name at
    // compile time.
    const QString folder = QStringLiteral(RETAIL_BINARY_DIR "/screenshots");
    // Needed because saving an image does not create missing folders; mkpath also succeeds when
    // the folder is already there.
    QDir().mkpath(folder);
    EXPECT_TRUE(page.grab().save(QDir(folder).filePath(QStringLiteral("register_gstin_refused.png"))));
}

TEST_F(AuthPagesTest, RegistrationSignsInAndLeavesThePage) {
    RegisterPage page(*auth);
    page.show();
    // Connected before the form is sent, as a spy counts only what is emitted after it is made.
    QSignalSpy registered(&page, &RegisterPage::registered);
    // The blanks are deliberate: the name is expected back without them, and the e-mail below has
    // leading blanks too.
    type(page.businessNameField(), QStringLiteral("  Lakshmi Kirana  "));
    type(page.nameField(), QStringLiteral("Lakshmi"));
    type(page.emailField(), QStringLiteral("  ") + uniqueEmail());
    type(page.passwordField(), QStringLiteral("secret-pass-1"));
    type(page.confirmField(), QStringLiteral("secret-pass-1"));
    press(page.submitButton());
    // The provider's message is read only if the wait fails; value_or covers a plain time-out,
    // where there may be no message.
    ASSERT_TRUE(waitFor([&] { return registered.count() == 1; }))
        << auth->errorMessage().value_or("").toStdString();
    EXPECT_EQ(auth->status(), AuthStatus::authenticated);
    EXPECT_EQ(auth->businessName(), QStringLiteral("Lakshmi Kirana"));
}

// Both pages open with the cursor in their first field: what is typed goes there, and a Space never
// presses a button (on the registration page the back arrow would leave it).
TEST_F(AuthPagesTest, PagesOpenWithTheCursorInTheirFirstField) {
    LoginPage login(*auth);
    RegisterPage registration(*auth);
    QSignalSpy leftLogin(&login, &LoginPage::registerRequested);
    QSignalSpy leftRegistration(&registration, &RegisterPage::closeRequested);
    const struct {
        const char* page;
        QWidget* view;
        FormTextField* first;
    } cases[] = {{"login", &login, login.emailField()},
                 {"registration", &registration, registration.businessNameField()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        c.view->show();
        c.view->activateWindow();
        // Qt reports no focus widget while none of the application's windows is active, so the
        // focus can be judged only after this.
        ASSERT_TRUE(QTest::qWaitForWindowActive(c.view));
        ASSERT_TRUE(waitFor([&] { return QApplication::focusWidget() == c.first->editor(); }));
        // The keys go to whatever holds the focus, not to the expected field by name. The leading
        // Space would press a button that held it, and the two spies would then count a page being
        // left.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(" Kirana"));
        EXPECT_EQ(c.first->text(), QStringLiteral(" Kirana"));
        c.view->hide();
    }
    EXPECT_EQ(leftLogin.count(), 0);
    EXPECT_EQ(leftRegistration.count(), 0);
}

// The whole registration by keyboard: Enter moves from each field to the next, the address included
// (which takes no line break from it, only from Shift+Enter), and from "Confirm Password" to "Create
// Store & Account", which it does not press; Enter on the focused button sends the form. The page
// scrolls each field into view as the keyboard reaches it.
TEST_F(AuthPagesTest, RegistrationByKeyboardAloneWalksPastTheAddressToTheButton) {
    RegisterPage page(*auth);
    QSignalSpy registered(&page, &RegisterPage::registered);
    QScrollArea* area = showShorterThanTheForm(page);
    ASSERT_NE(area, nullptr) << "the page is shown active and its form scrolls";
    const QString email = uniqueEmail();
    // The order of the rows is the order in which Enter must walk the fields. The registration
    // number has no text, so Enter must pass over a field left empty as well.
    const struct {
        FormTextField* field;
        QString text;
    } steps[] = {
        {page.businessNameField(), QStringLiteral("Lakshmi Kirana")},
        {page.registrationNoField(), QString()},
        {page.addressField(), QStringLiteral("12 Market Road")},
        {page.nameField(), QStringLiteral("Lakshmi")},
        {page.emailField(), email},
        {page.phoneField(), QStringLiteral("9876543210")},
        {page.passwordField(), QStringLiteral("secret-pass-1")},
        {page.confirmField(), QStringLiteral("secret-pass-1")},
    };
    ASSERT_TRUE(waitFor([&] { return QApplication::focusWidget() == page.businessNameField()->editor(); }));
    for (const auto& step : steps) {
        // Stops the test at the first wrong step: the keys follow the focus, so going on would
        // type every later text into the wrong field.
        ASSERT_EQ(QApplication::focusWidget(), step.field->editor()) << step.text.toStdString();
        ASSERT_TRUE(waitFor([&] {
            // The editor's rectangle in the coordinates of the visible part of the form. The whole
            // editor has to fit inside, not just an edge of it, and the wait allows for scrolling
            // that follows the focus change.
            const QRect shown(step.field->editor()->mapTo(area->viewport(), QPoint(0, 0)),
                              step.field->editor()->size());
            return area->viewport()->rect().contains(shown);
        })) << "out of view: "
            << step.text.toStdString();
        QTest::keyClicks(QApplication::focusWidget(), step.text);
        if (step.field == page.addressField()) {
            // Shift+Enter breaks the line and the plain Enter further down leaves the field, so
            // the address must end as two lines with no third.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ShiftModifier);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Pune"));
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    EXPECT_EQ(page.addressField()->text(), QStringLiteral("12 Market Road\nPune"));
    EXPECT_EQ(page.nameField()->text(), QStringLiteral("Lakshmi")) << "the name went into the address";
    ASSERT_EQ(QApplication::focusWidget(), page.submitButton());
    // Lets events run before the count is read; otherwise it would be 0 even if that Enter had
    // sent the form, because the signal comes after the cloud's answer.
    QTest::qWait(50);
    EXPECT_EQ(registered.count(), 0) << "Enter in the last field sent the form";
    QTest::keyClick(page.submitButton(), Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return registered.count() == 1; }))
        << auth->errorMessage().value_or("").toStdString();
    EXPECT_EQ(auth->businessName(), QStringLiteral("Lakshmi Kirana"));
}

// A refused GSTIN's sentence goes as soon as the number is mended, and a field emptied while typing
// gets no sentence before the form is sent again.
TEST_F(AuthPagesTest, ARegistrationSentenceGoesOnceItsFieldIsMended) {
    RegisterPage page(*auth);
    page.show();
    page.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    // Set directly, as these fields just have to be valid. The two fields under test are edited by
    // keys, since the rule concerns what happens while typing.
    page.businessNameField()->setText(QStringLiteral("Lakshmi Kirana"));
    page.nameField()->setText(QStringLiteral("Lakshmi"));
    page.emailField()->setText(uniqueEmail());
    page.passwordField()->setText(QStringLiteral("secret-pass-1"));
    page.confirmField()->setText(QStringLiteral("secret-pass-1"));
    QLineEdit* gstin = page.registrationNoField()->lineEdit();
    gstin->setFocus();
    QTest::keyClicks(gstin, QStringLiteral("27AAAPL1234C1ZA")); // a wrong check character
    QTest::mouseClick(page.submitButton(), Qt::LeftButton);
    // Without a sentence here, its absence after the mending would prove nothing.
    ASSERT_FALSE(page.registrationNoField()->error().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), gstin) << "the keyboard is on the field to mend";

    // Puts the cursor behind the last character and drops any selection, so Backspace removes the
    // A alone and the E turns ...C1ZA into ...C1ZE.
    QTest::keyClick(gstin, Qt::Key_End);
    QTest::keyClick(gstin, Qt::Key_Backspace);
    QTest::keyClicks(gstin, QStringLiteral("E"));
    EXPECT_EQ(gstin->text(), QStringLiteral("27AAAPL1234C1ZE"));
    EXPECT_TRUE(page.registrationNoField()->error().isEmpty()) << "the mended GSTIN keeps its sentence";
    QLineEdit* name = page.nameField()->lineEdit();
    name->setFocus();
    name->selectAll();
    QTest::keyClick(name, Qt::Key_Backspace);
    EXPECT_TRUE(page.nameField()->error().isEmpty()) << "a sentence came while typing";
    EXPECT_EQ(QApplication::focusWidget(), name);
    QTest::mouseClick(page.submitButton(), Qt::LeftButton);
    EXPECT_EQ(page.nameField()->error(), QStringLiteral("Your name is required"));
}

// Enter on a focused button presses it, as Space does; a refused check puts the cursor in the first
// field to mend, so what is typed next goes there and not to the button.
TEST_F(AuthPagesTest, EnterPressesTheFocusedButton) {
    ButtonKeys::install();
    LoginPage login(*auth);
    RegisterPage registration(*auth);
    QSignalSpy left(&registration, &RegisterPage::closeRequested);
    // Found by its object name, so renaming the button in the page makes this test fail at the
    // next line.
    auto* back = registration.findChild<QToolButton*>(QStringLiteral("register_back"));
    ASSERT_NE(back, nullptr);
    // Each press is recognised by its effect. The forms are empty, so the two submit buttons show
    // a "required" message and send nothing; the back arrow emits closeRequested. A null mend
    // means that no field should receive the focus afterwards.
    const struct {
        const char* button;
        QWidget* page;
        QAbstractButton* target;
        std::function<bool()> pressed;
        FormTextField* mend;
    } cases[] = {
        {"Sign In", &login, login.signInButton(),
         [&] { return login.emailField()->error() == QStringLiteral("Please enter your email"); },
         login.emailField()},
        {"Create Store & Account", &registration, registration.submitButton(),
         [&] {
             return registration.businessNameField()->error() == QStringLiteral("Business name is required");
         },
         registration.businessNameField()},
        {"back arrow", &registration, back, [&] { return left.count() == 1; }, nullptr},
    };
    login.show();
    registration.show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        c.page->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(c.page));
        QTest::qWait(20); // the page's own first focus has come and gone
        c.target->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(waitFor([&] { return c.target->hasFocus(); }));
        QTest::keyClick(c.target, Qt::Key_Return);
        // Asked without waiting, so the button must act within the key press.
        EXPECT_TRUE(c.pressed());
        if (c.mend) {
            EXPECT_EQ(QApplication::focusWidget(), c.mend->editor());
        }
    }
}

// The theme is applied before the page is built, and a new page is made for each theme, so nothing
// of the light page carries over into the dark pictures.
TEST_F(AuthPagesTest, LoginScreenshotsInBothThemes) {
    const QString folder = QStringLiteral(RETAIL_BINARY_DIR "/screenshots");
    QDir().mkpath(folder);
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        AppTheme::apply(*qApp, mode);
        LoginPage page(*auth);
        page.resize(900, 820);
        page.show();
        QTest::qWait(50);
        const QString name =
            mode == ThemeMode::light ? QStringLiteral("login_light.png") : QStringLiteral("login_dark.png");
        EXPECT_TRUE(page.grab().save(QDir(folder).filePath(name)));
        // The button reached by Tab, with its focus ring.
        page.activateWindow();
        page.signInButton()->setFocus(Qt::TabFocusReason);
        QTest::qWait(20);
        // replace changes the string it is called on, hence the copy of the constant name:
        // login_light.png gives login_light_button_focused.png.
        EXPECT_TRUE(
            page.grab().save(QDir(folder).filePath(QString(name).replace(".png", "_button_focused.png"))));
    }
    // The theme belongs to the application, not to the page, and would otherwise stay dark for the
    // tests that follow.
    AppTheme::apply(*qApp, ThemeMode::light);
}

// A sign-in that finds the business file damaged says so and offers the fresh copy; the button signs
// in again with the typed credentials and keeps the damaged file under a new name.
TEST_F(AuthPagesTest, DamagedBusinessFileOffersAFreshCopyFromTheCloud) {
    const QString email = uniqueEmail();
    // Waits for the coroutine while running the event loop. A real registration is needed, so that
    // the cloud knows the account and the device has a business file to damage.
    ASSERT_TRUE(QCoro::waitFor(auth->registerBusiness(
        RegistrationRequest{QString(), QStringLiteral("Anand Stores"), email, QStringLiteral("Anand"),
                            QStringLiteral("secret-pass-1"), QString(), QString()})));
    // Taken before signing out, because the sign-out closes the file and leaves no open handle to
    // ask.
    const QString path = DatabaseManager::openHandle()->path();
    QCoro::waitFor(auth->logout());
    QFile file(path);
    // Truncating first means that nothing of the database remains, not even its header: the file
    // is 8192 times the letter x. The same bytes are looked for at the end.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QByteArray(8192, 'x'));
    file.close();

    // Styled as the program shows it, so the screenshots below show what a cashier sees.
    AppTheme::apply(*qApp, ThemeMode::light);
    LoginPage page(*auth);
    page.resize(900, 900);
    page.show();
    EXPECT_FALSE(page.freshCopyButton()->isVisible());
    type(page.emailField(), email);
    type(page.passwordField(), QStringLiteral("secret-pass-1"));
    press(page.signInButton());
    ASSERT_TRUE(waitFor([&] { return auth->damagedFile().has_value(); }));
    // The provider knows of the damage first; this gives the page time to show it.
    QTest::qWait(50);
    EXPECT_TRUE(page.freshCopyButton()->isVisible());
    EXPECT_TRUE(page.errorBox()->isVisible());
    const QString folder = QStringLiteral(RETAIL_BINARY_DIR "/screenshots");
    QDir().mkpath(folder);
    EXPECT_TRUE(page.grab().save(QDir(folder).filePath(QStringLiteral("login_damaged_file.png"))));

    // While the copy runs, the page says how far it got.
    QStringList progressShown;
    // The page is the context object, so the connection ends with it although the provider lives
    // on.
    QObject::connect(auth.get(), &AuthProvider::changed, &page, [&] {
        // Takes the first progress text that a visible label shows. As long as no label matches,
        // the list stays empty and the next change is tried, which also replaces the picture.
        if (!auth->copyProgress() || !progressShown.isEmpty())
            return;
        for (const QLabel* label : page.findChildren<QLabel*>())
            if (label->isVisible() && label->text() == *auth->copyProgress())
                progressShown << label->text();
        page.grab().save(QDir(folder).filePath(QStringLiteral("login_fresh_copy.png")));
    });
    QSignalSpy signedIn(&page, &LoginPage::signedIn);
    // Nothing is typed again: the fields still hold the e-mail and password from the refused
    // sign-in.
    press(page.freshCopyButton());
    ASSERT_TRUE(waitFor([&] { return signedIn.count() == 1; }))
        << auth->errorMessage().value_or("").toStdString();
    EXPECT_FALSE(page.freshCopyButton()->isVisible());
    // Compares the whole list, so exactly one visible label must have carried this text.
    EXPECT_EQ(progressShown,
              QStringList{QStringLiteral("Copying the shop's data from the cloud: 0 changes so far...")});
    // Drops the last suffix from the name: a file called shop.db would be kept as
    // shop.damaged-*.db in the same folder.
    const QStringList kept =
        QFileInfo(path).dir().entryList({QFileInfo(path).completeBaseName() + ".damaged-*.db"});
    // Has to stop the test on failure, as first() must not be called on an empty list.
    ASSERT_EQ(kept.size(), 1);
    QFile keptFile(QFileInfo(path).dir().filePath(kept.first()));
    ASSERT_TRUE(keptFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(keptFile.readAll(), QByteArray(8192, 'x'));
}

// An e-mail already registered is refused by the cloud at the top of the long form, far above the
// button pressed: the refusal comes into view and holds the keyboard, with the ring, and Tab goes on
// from it to the first field.
TEST_F(AuthPagesTest, ARefusalAtTheTopOfTheFormComesIntoViewAndHoldsTheKeyboard) {
    const QString email = uniqueEmail();
    // Registers through the service and not through the provider, so the page's provider is not
    // the one that signs in and the later refusal is its first answer from the cloud.
    ASSERT_TRUE(QCoro::waitFor(AuthService::instance().registerBusiness(
                                   {QString(), QStringLiteral("First Shop"), email, QStringLiteral("Asha"),
                                    QStringLiteral("secret-pass-1"), QString(), QString()}))
                    .success);
    RegisterPage page(*auth);
    QScrollArea* area = showShorterThanTheForm(page);
    ASSERT_NE(area, nullptr) << "the page is shown active and its form scrolls";
    type(page.businessNameField(), QStringLiteral("Lakshmi Kirana"));
    type(page.nameField(), QStringLiteral("Lakshmi"));
    type(page.emailField(), email);
    type(page.passwordField(), QStringLiteral("secret-pass-1"));
    type(page.confirmField(), QStringLiteral("secret-pass-1"));
    // Moves the focus to the button at the bottom, which scrolls the form down and puts the top,
    // where the refusal will appear, out of sight.
    QTest::keyClick(page.confirmField()->editor(), Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), page.submitButton());
    QTest::keyClick(page.submitButton(), Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return page.errorBox()->isVisible(); }));
    EXPECT_EQ(page.errorBox()->message(), QStringLiteral("The email has already been taken."));
    // Waited for separately, since the box may be visible before it receives the focus.
    ASSERT_TRUE(waitFor([&] { return QApplication::focusWidget() == page.errorBox(); }));
    const auto inView = [&] {
        // Both corners are measured against the scrolled viewport, so a box that is visible to Qt
        // but scrolled away does not count as in view.
        const QRect shown(page.errorBox()->mapTo(area->viewport(), QPoint(0, 0)), page.errorBox()->size());
        return area->viewport()->rect().contains(shown);
    };
    EXPECT_TRUE(waitFor(inView)) << "the refusal is out of sight";
    const QString folder = QStringLiteral(RETAIL_BINARY_DIR "/screenshots");
    QDir().mkpath(folder);
    EXPECT_TRUE(page.grab().save(folder + "/register_email_taken.png"));
    QTest::keyClick(page.errorBox(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), page.businessNameField()->editor());
}
