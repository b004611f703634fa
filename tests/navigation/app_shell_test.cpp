/*
 * Drives a whole AppShell with clicks, keys, resizes and route changes, and checks the page,
 * title, sidebar, footer bar, focus and settings that follow. Navigation, settings and the
 * registry come from the fixture and are shared with the shell, so a test can prepare them before
 * it builds the shell and read the outcome from them. An action is followed by settle() before its
 * result is read. Keys go to the widget that has the focus, so text fields, dialogs and the
 * shell's own shortcuts meet there as they would in use.
 */
#include "navigation/app_shell.h"

#include "core/platform/app_lifecycle.h"
#include "core/platform/platform.h"
#include "core/widgets/elided_label.h"
#include "features/reports/presentation/providers/reports_provider.h"
#include "navigation/app_sidebar.h"
#include "navigation/global_key_handlers.h"
#include "navigation/shell_fixture.h"
#include "navigation/shell_footer_bar.h"

#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

namespace {
class AppShellTest : public ShellFixture {
protected:
    // Asks for the full text, since an elided label may show less of it in a narrow header.
    QString title(const AppShell& shell) {
        return shell.findChild<ElidedLabel*>(QStringLiteral("shell_title"))->fullText();
    }
    // Null when the shell has no scrim, which the tests use as a sign of the wide layout or a
    // closed sidebar.
    QWidget* scrim(const AppShell& shell) { return shell.findChild<QWidget*>(QStringLiteral("shell_scrim")); }
    ShellFooterBar* footer(const AppShell& shell) { return shell.findChild<ShellFooterBar*>(); }
    // A text field inside the page, holding the keyboard focus.
    QLineEdit* focusedField(AppShell& shell) {
        // The page owns the field. It needs its own show(), because a child added to a parent that
        // is already visible stays hidden, and a hidden widget cannot take the focus.
        auto* field = new QLineEdit(shell.currentPage());
        field->show();
        field->setFocus();
        settle();
        EXPECT_EQ(QApplication::focusWidget(), field);
        return field;
    }
    // Sends a key press and release to whatever holds the focus, as the window system would.
    static void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Some widget must hold the focus here, so the shell has to be shown and active first.
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), modifiers);
        settle();
    }
};

struct RouteCase {
    const char* route;
    const char* title;
    const char* page; // the class of the page the route shows
};
} // namespace

TEST_F(AppShellTest, EachRouteShowsItsPageUnderItsTitle) {
    const RouteCase cases[] = {
        {"/", "Dashboard", "DashboardPage"},
        {"/products", "Products", "ProductListPage"},
        {"/categories", "Categories", "CategoryListPage"},
        {"/units", "Units", "UnitListPage"},
        {"/godowns", "Godowns / Warehouses", "GodownListPage"},
        {"/inventory", "Inventory", "InventoryPage"},
        {"/pos", "Point of Sale (POS)", "PosPage"},
        {"/sales", "Sales History", "SalesHistoryPage"},
        {"/purchases", "Purchases", "PurchaseListPage"},
        {"/customers", "Customers", "CustomerListPage"},
        {"/suppliers", "Suppliers", "SupplierListPage"},
        {"/ledger", "Financial Ledger & Accounting", "LedgerPage"},
        {"/dues", "Dues & Credit", "DuesPage"},
        {"/reports", "Reports", "ReportsPage"},
        {"/partnerships", "Partnerships", "PartnershipsPage"},
        {"/settings", "Settings", "SettingsPage"},
        // The route the settings page's sign-out leaves behind, and a sub-route: not in the table.
        {"/login", "Retailer", "DashboardPage"},
        {"/sales/INV-1", "Retailer", "DashboardPage"},
    };
    registry->add<ReportsProvider>(); // the reports screen's; the other tests' sidebar goes without it
    // One shell serves all the rows, so each row also checks the change from the page before it.
    AppShell shell;
    showActive(shell, 1280);
    for (const RouteCase& c : cases) {
        SCOPED_TRACE(c.route);
        navigation().navigateTo(QString::fromUtf8(c.route));
        settle();
        EXPECT_EQ(title(shell), QString::fromUtf8(c.title));
        ASSERT_NE(shell.currentPage(), nullptr);
        // The name comes from the object's own meta object and not from the pointer's type, so it
        // tells the real page class.
        EXPECT_STREQ(shell.currentPage()->metaObject()->className(), c.page);
    }
}

TEST_F(AppShellTest, LayoutSwitchesBetween767And768) {
    AppShell shell;
    showActive(shell, 768);
    ASSERT_NE(shell.sidebar(), nullptr);
    EXPECT_EQ(shell.sidebar()->presentation(), SidebarPresentation::dock);
    EXPECT_EQ(shell.sidebar()->width(), 64); // the stored mode's default: icons
    EXPECT_EQ(footer(shell), nullptr);
    EXPECT_EQ(scrim(shell), nullptr);
    QWidget* widePage = shell.currentPage();
    // The page begins where the docked sidebar of 64 pixels ends. In the narrow layout below it
    // begins at 0, because the modal sidebar lies over it.
    EXPECT_EQ(widePage->mapTo(&shell, QPoint(0, 0)).x(), 64);

    // One pixel less crosses the limit: 768 still docks the sidebar, 767 makes it modal.
    shell.resize(767, 700);
    settle();
    ASSERT_NE(shell.sidebar(), nullptr);
    EXPECT_EQ(shell.sidebar()->presentation(), SidebarPresentation::modal);
    EXPECT_EQ(shell.sidebar()->mode(), SidebarMode::pages);
    EXPECT_EQ(shell.sidebar()->width(), 260);
    ASSERT_NE(footer(shell), nullptr);
    EXPECT_TRUE(footer(shell)->isVisible());
    ASSERT_NE(scrim(shell), nullptr);
    EXPECT_EQ(shell.currentPage()->mapTo(&shell, QPoint(0, 0)).x(), 0);
    EXPECT_EQ(shell.currentPage(), widePage); // the page is kept and relayouts itself
}

TEST_F(AppShellTest, ShortcutsRestWhileADialogOrPopupIsOpenAndTheLayoutSwitchKeepsTheDialog) {
    // Starts away from the dashboard, so that a Control+D that slipped through would show as a
    // changed route.
    navigation().navigateTo(QStringLiteral("/units"));
    AppShell shell;
    showActive(shell, 1280);
    // These pointers turn null when their widget is deleted, so the checks after the resizes can
    // tell a lost page or dialog from a kept one without touching freed memory.
    QPointer<QWidget> page = shell.currentPage();
    QPointer<QDialog> dialog = new QDialog(page);
    auto* field = new QLineEdit(dialog);
    dialog->open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    field->setFocus();
    settle();
    QTest::keyClicks(field, QStringLiteral("Rice 5kg"));

    press(Qt::Key_D, Qt::ControlModifier);      // the dashboard
    press(Qt::Key_B, Qt::ControlModifier);      // the sidebar
    press(Qt::Key_Return, Qt::ControlModifier); // the point-of-sale page's checkout
    press(Qt::Key_F2);
    EXPECT_EQ(navigation().currentRoute(), QStringLiteral("/units"));
    EXPECT_TRUE(settings().sidebarOpen());
    ASSERT_FALSE(dialog.isNull());
    EXPECT_EQ(field->text(), QStringLiteral("Rice 5kg"));
    EXPECT_EQ(QApplication::focusWidget(), field);

    // Narrow and wide again: the page and its dialog stay, with what was typed.
    for (const int width : {700, 1280}) {
        // 700 lies below the limit of 768 and 1280 above it, so the layout switches twice with the
        // dialog open.
        shell.resize(width, 700);
        settle();
        EXPECT_EQ(shell.currentPage(), page.data()) << width;
        ASSERT_FALSE(dialog.isNull()) << width;
        EXPECT_TRUE(dialog->isVisible()) << width;
        EXPECT_EQ(field->text(), QStringLiteral("Rice 5kg")) << width;
    }
    dialog->reject();
    settle();

    // A popup menu takes the keys the same way; once it is gone, they work again.
    QMenu menu;
    menu.addAction(QStringLiteral("Edit"));
    menu.popup(shell.mapToGlobal(QPoint(300, 300)));
    settle();
    ASSERT_EQ(QApplication::activePopupWidget(), &menu);
    // Sent to the menu itself: an open popup gets the keyboard while the focus widget stays as it
    // was, and press() would aim at that one.
    QTest::keyClick(&menu, Qt::Key_B, Qt::ControlModifier);
    settle();
    EXPECT_TRUE(settings().sidebarOpen());
    menu.close();
    settle();
    // Sent to the shell, so the check does not rest on where the focus went when the menu closed.
    QTest::keyClick(&shell, Qt::Key_D, Qt::ControlModifier);
    settle();
    EXPECT_EQ(navigation().currentRoute(), QStringLiteral("/"));
}

TEST_F(AppShellTest, NarrowWindowClosesTheSidebarOnNavigationAndOnATapBeside) {
    AppShell shell;
    showActive(shell, 700);
    ASSERT_NE(scrim(shell), nullptr);
    // The modal sidebar is 260 pixels wide, so a click at x = 600 lands on the scrim beside it.
    QTest::mouseClick(scrim(shell), Qt::LeftButton, {}, QPoint(600, 300));
    settle();
    EXPECT_FALSE(settings().sidebarOpen());
    EXPECT_EQ(shell.sidebar(), nullptr);
    EXPECT_EQ(scrim(shell), nullptr);
    // The closed state must reach the stored preferences too, not just the provider in memory.
    EXPECT_EQ(preferences.getBool(SettingsProvider::sidebarOpenKey), false);

    settings().setSidebarOpen(true);
    settle();
    ASSERT_NE(shell.sidebar(), nullptr);
    // Navigating to the route already shown changes no history, yet still closes the sidebar.
    shell.sidebar()->entry(QStringLiteral("dashboard"))->click();
    settle();
    EXPECT_FALSE(settings().sidebarOpen());
    // One entry only: the click on the page already shown added nothing.
    EXPECT_EQ(navigation().history(), QStringList{QStringLiteral("/")});

    // Made wide later: no docked sidebar until the toggle is pressed.
    shell.resize(1200, 700);
    settle();
    EXPECT_EQ(shell.sidebar(), nullptr);
    // The sidebar's open state is one setting for both layouts, so what was closed while narrow
    // stays closed when wide until this click.
    shell.findChild<QToolButton*>(QStringLiteral("shell_sidebar_toggle"))->click();
    settle();
    ASSERT_NE(shell.sidebar(), nullptr);
    EXPECT_EQ(shell.sidebar()->presentation(), SidebarPresentation::dock);
}

TEST_F(AppShellTest, FooterBarMarksTheDestinationOfTheRouteAndNavigates) {
    AppShell shell;
    showActive(shell, 600);
    // The sidebar starts open in a narrow window; it is closed first so that the bar is used
    // without a scrim.
    settings().setSidebarOpen(false);
    settle();
    footer(shell)->button(QStringLiteral("/sales"))->click();
    settle();
    EXPECT_EQ(navigation().currentRoute(), QStringLiteral("/sales"));
    EXPECT_TRUE(footer(shell)->button(QStringLiteral("/sales"))->property("active").toBool());
    EXPECT_FALSE(footer(shell)->button(QStringLiteral("/"))->property("active").toBool());

    navigation().navigateTo(QStringLiteral("/sales/INV-7"));
    settle();
    // A sub-route keeps its parent's button marked, whereas /login below belongs to no destination
    // and must leave all of them unmarked.
    EXPECT_TRUE(footer(shell)->button(QStringLiteral("/sales"))->property("active").toBool());
    navigation().navigateTo(QStringLiteral("/login"));
    settle();
    for (const auto& destination : ShellFooterBar::destinations())
        EXPECT_FALSE(footer(shell)->button(destination.route)->property("active").toBool())
            << destination.label.toStdString();
}

TEST_F(AppShellTest, ThemeToggleGoesDarkThenLightNeverBackToSystem) {
    settings().setThemeMode(ThemeMode::system);
    AppShell shell;
    showActive(shell, 1000);
    auto* toggle = shell.findChild<QToolButton*>(QStringLiteral("shell_theme_toggle"));
    EXPECT_EQ(toggle->toolTip(), QStringLiteral("Switch to Dark Mode"));
    // The two clicks go from system to dark and from dark to light. The tooltip names the mode the
    // next click gives, so it changes along with the setting.
    toggle->click();
    settle();
    EXPECT_EQ(settings().themeMode(), ThemeMode::dark);
    EXPECT_EQ(toggle->toolTip(), QStringLiteral("Switch to Light Mode"));
    toggle->click();
    settle();
    EXPECT_EQ(settings().themeMode(), ThemeMode::light);
}

TEST_F(AppShellTest, ShortcutsNavigateAndToggleTheSidebar) {
    AppShell shell;
    showActive(shell, 1280);
    // The order makes each press change the route: from / to /pos, /products, /settings and back
    // to /. A shortcut that did nothing would leave the previous route and fail its check.
    press(Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(navigation().currentRoute(), QStringLiteral("/pos"));
    press(Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(navigation().currentRoute(), QStringLiteral("/products"));
    press(Qt::Key_Comma, Qt::ControlModifier);
    EXPECT_EQ(navigation().currentRoute(), QStringLiteral("/settings"));
    press(Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(navigation().currentRoute(), QStringLiteral("/"));

    ASSERT_TRUE(settings().sidebarOpen());
    press(Qt::Key_B, Qt::ControlModifier);
    EXPECT_FALSE(settings().sidebarOpen());
    // The shell gives null while the sidebar is closed, so the pointer has to be fetched again
    // after a toggle and not kept.
    EXPECT_EQ(shell.sidebar(), nullptr);
    press(Qt::Key_B, Qt::ControlModifier);
    EXPECT_TRUE(settings().sidebarOpen());
    EXPECT_NE(shell.sidebar(), nullptr);
}

TEST_F(AppShellTest, TypingInATextFieldIsNotTakenAsAShortcutButControlLettersAre) {
    AppShell shell;
    showActive(shell, 1280);
    QLineEdit* field = focusedField(shell);
    press(Qt::Key_B);
    // Function keys are left alone in a text field as well: F2, the quick search elsewhere, must
    // not move the focus away.
    press(Qt::Key_F5);
    press(Qt::Key_F2);
    EXPECT_EQ(field->text(), QStringLiteral("b"));
    EXPECT_TRUE(settings().sidebarOpen());
    EXPECT_EQ(QApplication::focusWidget(), field);

    // With Control the same key goes to the shell, and the field must not receive a second letter.
    press(Qt::Key_B, Qt::ControlModifier);
    EXPECT_FALSE(settings().sidebarOpen());
    EXPECT_EQ(field->text(), QStringLiteral("b"));
}

TEST_F(AppShellTest, ConsumesMatchedKeysOnlyOnceAndNeverTheirRepeats) {
    AppShell shell;
    showActive(shell, 1280);
    int seen = 0;
    // Returning false leaves the event to the others. The handler holds seen by reference, so it
    // has to be removed before the test ends.
    const int spy = GlobalKeyHandlers::instance().add([&seen](QKeyEvent* event) {
        seen += event->type() == QEvent::KeyPress ? 1 : 0;
        return false;
    });
    // A held Control+B: the first press toggles, the repeats pass.
    QKeyEvent first(QEvent::KeyPress, Qt::Key_B, Qt::ControlModifier, QStringLiteral("b"));
    QApplication::sendEvent(QApplication::focusWidget(), &first);
    // The last argument marks the event as an auto-repeat.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_B, Qt::ControlModifier, QStringLiteral("b"), true);
    QApplication::sendEvent(QApplication::focusWidget(), &repeat);
    settle();
    // Had the repeat toggled as well, the sidebar would be open again. The count of 2 shows that
    // both presses still reached the other handler.
    EXPECT_FALSE(settings().sidebarOpen());
    EXPECT_EQ(seen, 2);

    // Control+Enter is the point-of-sale page's checkout: off that page the shell does nothing with it.
    const QStringList before = navigation().history();
    press(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(navigation().history(), before);
    GlobalKeyHandlers::instance().remove(spy);
}

TEST_F(AppShellTest, QuickSearchMovesTheFocusOntoThePagesFirstControl) {
    navigation().navigateTo(QStringLiteral("/units"));
    AppShell shell;
    showActive(shell, 1280);
    // A page that names no focus target of its own: the first control in reading order gets it.
    shell.currentPage()->setFocusProxy(nullptr);
    // Made first but placed lower, so that the order of creation and the reading order disagree
    // and only the position can explain the result.
    auto* lower = new QLineEdit(shell.currentPage());
    lower->move(10, 200);
    auto* upper = new QLineEdit(shell.currentPage());
    upper->move(0, 0);
    lower->show();
    upper->show();
    // Starts from a header button, because in a text field F2 would be left to the field.
    shell.findChild<QToolButton*>(QStringLiteral("shell_theme_toggle"))->setFocus();
    settle();
    press(Qt::Key_F2);
    settle();
    EXPECT_EQ(QApplication::focusWidget(), upper);
}

TEST_F(AppShellTest, QuickSearchFocusesTheTargetThePageNamed) {
    navigation().navigateTo(QStringLiteral("/units"));
    AppShell shell;
    showActive(shell, 1280);
    // This field comes first in reading order, so the focus can reach the lower one only because
    // the page named it.
    auto* upper = new QLineEdit(shell.currentPage());
    upper->move(10, 20);
    auto* named = new QLineEdit(shell.currentPage());
    named->move(10, 200);
    upper->show();
    named->show();
    shell.currentPage()->setFocusProxy(named);
    shell.findChild<QToolButton*>(QStringLiteral("shell_theme_toggle"))->setFocus();
    settle();
    press(Qt::Key_F2);
    settle();
    EXPECT_EQ(QApplication::focusWidget(), named);

    // A named target that cannot take the focus now leaves it to the reading order.
    named->setEnabled(false);
    // Disabling the widget that has the focus makes Qt move the focus on by itself. It is put back
    // in the header so that the outcome is the work of F2.
    shell.findChild<QToolButton*>(QStringLiteral("shell_theme_toggle"))->setFocus();
    press(Qt::Key_F2);
    settle();
    EXPECT_EQ(QApplication::focusWidget(), upper);
}

TEST_F(AppShellTest, TheKeyHandlerGoesWithTheShell) {
    // Taken as a starting count, since other handlers may already be registered.
    const int before = GlobalKeyHandlers::instance().count();
    {
        AppShell shell;
        // Building the shell is enough to register the handler; it need not be shown.
        EXPECT_EQ(GlobalKeyHandlers::instance().count(), before + 1);
    }
    // A handler left behind would still be called for a shell that no longer exists.
    EXPECT_EQ(GlobalKeyHandlers::instance().count(), before);
}

namespace {
// A silent check whose answers the test sets one after the other.
struct ScriptedUpdates {
    // The chosen answer holds for all checks until the test changes it. The two counters tell how
    // often the shell asked and how often the offer was opened.
    enum class Answer { found, none, fails };
    Answer next = Answer::none;
    int checks = 0;
    int opened = 0;
};
} // namespace

TEST_F(AppShellTest, UpdateButtonFollowsTheSilentChecks) {
    ScriptedUpdates script;
    // The hooks live outside the shell and must be set before it is shown, because the first check
    // follows its first frame. They hold script by reference and are cleared at the end for that
    // reason.
    ShellUpdateHooks::installed().checkSilently =
        [&script](QWidget*) -> QCoro::Task<std::optional<ShellUpdateHooks::Offer>> {
        ++script.checks;
        // Thrown inside a coroutine, so the error is kept in the task and comes out where the
        // shell awaits it, as a failed request would.
        if (script.next == ScriptedUpdates::Answer::fails)
            throw std::runtime_error("update server unreachable");
        if (script.next == ScriptedUpdates::Answer::none)
            co_return std::nullopt;
        // An offer is a version and the action behind the button. The version is given bare; the
        // button's text adds the "Update v".
        co_return ShellUpdateHooks::Offer{QStringLiteral("1.2.0"), [&script](QWidget*) -> QCoro::Task<> {
                                              ++script.opened;
                                              co_return;
                                          }};
    };
    script.next = ScriptedUpdates::Answer::found;
    {
        // The block ends the shell before the hooks are cleared, so no shell is left that could
        // still call them.
        AppShell shell;
        showActive(shell, 1280);
        auto* button = shell.findChild<QPushButton*>(QStringLiteral("shell_update_button"));
        EXPECT_EQ(script.checks, 1); // once after the first frame
        ASSERT_TRUE(button->isVisible());
        EXPECT_EQ(button->text(), QStringLiteral("Update v1.2.0"));

        // Back in the foreground: checked again; a failure leaves the button.
        script.next = ScriptedUpdates::Answer::fails;
        // Pausing first makes the return to the foreground a real change of state.
        Platform::lifecycle().setState(AppLifecycle::State::Paused);
        Platform::lifecycle().setState(AppLifecycle::State::Resumed);
        settle();
        EXPECT_EQ(script.checks, 2);
        EXPECT_TRUE(button->isVisible());

        // The dialog from the button closes; the check after it finds nothing.
        script.next = ScriptedUpdates::Answer::none;
        // One click does two things in turn: it opens the offer, and once that has finished it
        // checks again, which brings the count from 2 to 3.
        button->click();
        settle();
        EXPECT_EQ(script.opened, 1);
        EXPECT_EQ(script.checks, 3);
        EXPECT_FALSE(button->isVisible());
    }
    ShellUpdateHooks::installed() = {};
}

// Tab from the header goes straight into the page and, all the way round the shell, stops only on
// controls: never on the frame that holds the page, which shows no ring (the cashier's focus vanished
// there between the theme toggle and the page's first control).
TEST_F(AppShellTest, TabWalksRoundTheShellWithoutAnInvisibleStop) {
    for (const char* route : {"/", "/units"}) {
        SCOPED_TRACE(route);
        navigation().navigateTo(QString::fromLatin1(route));
        // A new shell for each route, so the walk does not begin with focus left over from the one
        // before.
        AppShell shell;
        showActive(shell, 1366, 740);
        auto* toggle = shell.findChild<QToolButton*>(QStringLiteral("shell_theme_toggle"));
        const QWidget* frame = shell.findChild<QWidget*>(QStringLiteral("shell_page_area"));
        ASSERT_NE(frame, nullptr);
        toggle->setFocus(Qt::TabFocusReason);
        settle();
        press(Qt::Key_Tab);
        EXPECT_TRUE(shell.currentPage()->isAncestorOf(QApplication::focusWidget()))
            << QApplication::focusWidget()->objectName().toStdString();
        // Starts at 1 for the Tab already pressed. The bound of 80 ends the walk if the focus is
        // caught in a loop that leaves out the toggle; the check after it then fails with the
        // count.
        int stops = 1;
        for (; QApplication::focusWidget() != toggle && stops < 80; ++stops) {
            EXPECT_NE(QApplication::focusWidget(), frame) << "stop " << stops;
            press(Qt::Key_Tab);
        }
        EXPECT_EQ(QApplication::focusWidget(), toggle) << "Tab did not come round in " << stops << " stops";
    }
}

// A page's own button that goes to another page (the dashboard's quick actions, pressed by Space) leaves
// the keyboard on the new page's first control, where its ring shows, not on the frame around it.
TEST_F(AppShellTest, APageButtonThatNavigatesHandsTheKeyboardToTheNewPage) {
    for (const char* action : {"Adjust Stock", "Manage Products"}) {
        SCOPED_TRACE(action);
        navigation().navigateTo(QStringLiteral("/"));
        AppShell shell;
        showActive(shell, 1366, 740);
        QPushButton* button = nullptr;
        // Part of the text is enough for a match, and if several buttons contain it the last one
        // is taken.
        for (QPushButton* candidate : shell.currentPage()->findChildren<QPushButton*>())
            if (candidate->text().contains(QString::fromLatin1(action)))
                button = candidate;
        ASSERT_NE(button, nullptr);
        button->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Space);
        settle();
        // Needed before the focus checks: if the button had not navigated, it would still hold the
        // focus inside the dashboard and they would pass.
        ASSERT_STRNE(shell.currentPage()->metaObject()->className(), "DashboardPage");
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        EXPECT_TRUE(shell.currentPage()->isAncestorOf(focused))
            << focused->metaObject()->className() << " " << focused->objectName().toStdString();
        // Being inside the page is not enough, since a plain container is too; the widget must
        // also be one that Tab can stop on.
        EXPECT_TRUE(focused->focusPolicy() & Qt::TabFocus) << "the focus is on a frame with no ring";
    }
}
