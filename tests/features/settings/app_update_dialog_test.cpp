#include "core/services/app_update_service.h"
#include "core/theme/app_theme.h"
#include "core/widgets/button_keys.h"
#include "core/widgets/snack_bar.h"
#include "features/settings/presentation/dialogs/app_update_dialog.h"
#include "features/settings/presentation/dialogs/app_update_dialog_presenter.h"
#include "support/trickle_http_server.h"
#include "support/update_fixture.h"

#include <QApplication>
#include <QCoroTask>
#include <QCryptographicHash>
#include <QDir>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

namespace {
// Text that does not parse reaches the model as an empty object, so a slip in a JSON literal shows
// up as missing fields and not as an error here.
AppUpdateModel releaseFrom(const QByteArray& json) {
    return AppUpdateModel::fromJson(QJsonDocument::fromJson(json).object());
}

// Holds the window the dialogs open over, the server they download from and the task of the dialog
// opened last.
class AppUpdateDialogTest : public UpdateFixture {
protected:
    void SetUp() override {
        UpdateFixture::SetUp();
        // Done after the base set-up, so that this test's own server is the address in force when
        // a dialog opens.
        useUpdateServer(server.baseUrl());
        // Much wider than the card's limit of 420, which leaves room beside the card for the
        // clicks at (4, 4).
        window.resize(1000, 700);
        window.show();
    }

    void TearDown() override {
        // The task is let go before the base fixture takes down what the dialog's coroutine may
        // still refer to.
        dialogTask.reset();
        UpdateFixture::TearDown();
    }

    // The coroutine runs at once up to its first wait, which leaves the dialog as a child of the
    // window, where it is then looked up. The task is kept so that closed() can ask it later;
    // opening again replaces it. The running version is given as 1.0.3.
    AppUpdateDialog* open(const QByteArray& json) {
        dialogTask = std::make_unique<QCoro::Task<void>>(
            AppUpdateDialog::show(&window, QStringLiteral("1.0.3"), releaseFrom(json)));
        QCoreApplication::processEvents();
        return window.findChild<AppUpdateDialog*>();
    }

    // Events are processed first, because closing the dialog may resume its coroutine through the
    // event loop.
    bool closed() {
        QCoreApplication::processEvents();
        return dialogTask->isReady();
    }

    // Finds a child by object name and type, hidden ones included, and gives null if there is
    // none. A bare check on the result therefore says whether the part was built at all, while
    // shown() says whether it can be seen.
    template <typename T = QWidget> T* part(AppUpdateDialog* dialog, const char* name) {
        return dialog->findChild<T*>(QLatin1String(name));
    }

    // A missing part counts as not shown, so a false result does not tell hidden from absent.
    static bool shown(QWidget* widget) { return widget && widget->isVisible(); }

    QWidget window;
    TrickleHttpServer server;
    std::unique_ptr<QCoro::Task<void>> dialogTask;
};

// The digest is too short to be a real SHA-256 in hex, which takes 64 characters; the tests using
// this release do not let a download finish.
const QByteArray kOptional =
    R"({"updateAvailable": true, "id": "7", "version_name": "1.0.4", "version_code": 104,
    "file_size_formatted": "12.5 MB", "sha256": "00", "release_notes": ["Faster bills", "GST fixes"]})";
// Carries neither notes nor a file size, so the dialog has no notes heading and its version line
// falls back to 34.2 MB.
const QByteArray kMandatory =
    R"({"updateAvailable": true, "isMandatory": true, "id": "8", "version_name": "2.0.0",
    "version_code": 200, "sha256": "00"})";
} // namespace

// Puts the same release off in three ways: a click beside the card, Escape and the Later button.
// The click leaves no version recorded as notified, while Later records 104.
TEST_F(AppUpdateDialogTest, OfferOfAReleaseThatMayBePutOff) {
    AppUpdateDialog* dialog = open(kOptional);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(part<QLabel>(dialog, "versionLine")->text(), QStringLiteral("v1.0.3  ➔  v1.0.4 (12.5 MB)"));
    EXPECT_FALSE(part(dialog, "requiredTag"));
    EXPECT_TRUE(shown(part(dialog, "notesHeading")));
    EXPECT_FALSE(shown(part(dialog, "errorBox")));
    EXPECT_FALSE(shown(part(dialog, "downloadProgress")));
    EXPECT_TRUE(shown(part(dialog, "laterButton")));
    EXPECT_EQ(part<QPushButton>(dialog, "updateNowButton")->text(), QStringLiteral("Update Now"));
    EXPECT_LE(part(dialog, "updateCard")->width(), 420);

    // A click beside the card puts it off.
    QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_TRUE(closed());
    EXPECT_FALSE(AppUpdateService::instance().lastNotifiedVersionCode().has_value());

    // A closed dialog is not reused: the pointer has to be taken again from each opening.
    dialog = open(kOptional);
    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_TRUE(closed());

    dialog = open(kOptional);
    QTest::mouseClick(part<QPushButton>(dialog, "laterButton"), Qt::LeftButton);
    EXPECT_TRUE(closed());
    EXPECT_EQ(AppUpdateService::instance().lastNotifiedVersionCode(), 104);
}

TEST_F(AppUpdateDialogTest, MandatoryReleaseCannotBePutOff) {
    AppUpdateDialog* dialog = open(kMandatory);
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(shown(part(dialog, "requiredTag")));
    EXPECT_FALSE(shown(part(dialog, "laterButton")));
    EXPECT_FALSE(part(dialog, "notesHeading"));
    EXPECT_EQ(part<QLabel>(dialog, "versionLine")->text(), QStringLiteral("v1.0.3  ➔  v2.0.0 (34.2 MB)"));
    QTest::keyClick(dialog, Qt::Key_Escape);
    QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(4, 4));
    // closed() processes events before it looks, so a close that was merely queued by the key or
    // the click would be caught here too.
    EXPECT_FALSE(closed());
    EXPECT_TRUE(dialog->isVisible());
}

// One dialog goes through two downloads: the first breaks off halfway through the body, the second
// is cancelled before the server has answered.
TEST_F(AppUpdateDialogTest, DownloadShowsProgressThenFailureThenTriesAgain) {
    ButtonKeys::install(); // as the program runs: Enter presses a focused button
    AppUpdateDialog* dialog = open(kMandatory);
    auto* updateNow = part<QPushButton>(dialog, "updateNowButton");
    auto* cancel = part<QPushButton>(dialog, "cancelDownloadButton");
    QTest::mouseClick(updateNow, Qt::LeftButton);
    // The server can send its head and body once a request has arrived, so the wait has to come
    // before them; it also proves that the click reached the network.
    ASSERT_TRUE(server.waitForRequest());

    // The keyboard goes with the download: on Cancel while it runs.
    EXPECT_EQ(dialog->focusWidget(), cancel);
    EXPECT_TRUE(dialog->isDownloading());
    EXPECT_EQ(updateNow->text(), QStringLiteral("Downloading..."));
    EXPECT_FALSE(updateNow->isEnabled());
    EXPECT_TRUE(shown(part(dialog, "cancelDownloadButton")));
    auto* bar = part<QProgressBar>(dialog, "downloadProgress");
    EXPECT_TRUE(shown(bar));
    EXPECT_EQ(bar->maximum(), 0); // no size known yet: a running bar
    // Until the server names a length, the total shown is the same 34.2 MB the version line falls
    // back to.
    EXPECT_EQ(part<QLabel>(dialog, "progressText")->text(), QStringLiteral("0% • 0.0MB / 34.2 MB"));

    // The head promises 2 MiB and the body brings 1 MiB, so the bar stands at half: 1048576 of
    // 2097152 bytes is 50%. The promised length also replaces the 34.2 MB in the text.
    server.sendHead(200, 2 * 1048576);
    server.sendBody(QByteArray(1048576, 'a'));
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->maximum() > 0; }, 10000));
    EXPECT_EQ(bar->value(), bar->maximum() / 2);
    EXPECT_EQ(part<QLabel>(dialog, "progressText")->text(), QStringLiteral("50% • 1.0MB / 2.0MB"));
    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_FALSE(closed());

    // Hanging up with half the promised body outstanding turns the running download into a
    // failure.
    server.closeConnection();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->isDownloading(); }, 10000));
    EXPECT_TRUE(shown(part(dialog, "errorBox")));
    // The start of the message is fixed by the dialog; the rest is left open, since it tells what
    // went wrong with the connection.
    EXPECT_TRUE(part<QLabel>(dialog, "errorText")->text().startsWith(QStringLiteral("Download failed: ")));
    EXPECT_TRUE(updateNow->isEnabled());
    EXPECT_EQ(updateNow->text(), QStringLiteral("Update Now"));
    EXPECT_FALSE(shown(bar));

    // Back on "Update Now" once it failed, so Enter tries again.
    EXPECT_EQ(dialog->focusWidget(), updateNow);
    // The key goes to the dialog's window and not straight to the button, so the test also covers
    // its way to the focused widget.
    QTest::keyEvent(QTest::Click, dialog->windowHandle(), Qt::Key_Return);
    EXPECT_FALSE(shown(part(dialog, "errorBox")));
    // A second request shows that the retry really started a new download and did not just clear
    // the error box.
    ASSERT_TRUE(server.waitForRequest());
    // A stalled download of a required release is cancelled, and may be tried again.
    QTest::mouseClick(cancel, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->isDownloading(); }, 10000));
    EXPECT_EQ(part<QLabel>(dialog, "errorText")->text(), QStringLiteral("Download cancelled."));
    EXPECT_EQ(dialog->focusWidget(), updateNow);
    // Neither attempt brought a whole file, so no installer may have been started.
    EXPECT_TRUE(launcher.opened().isEmpty());
}

TEST_F(AppUpdateDialogTest, FinishedViewAfterTheInstallerStarted) {
    const QByteArray installer(6000, 'i');
    // Taken from the very bytes the server will send, so that the finished file matches the digest
    // in the release.
    const QByteArray digest = QCryptographicHash::hash(installer, QCryptographicHash::Sha256).toHex();
    // The first raw literal ends right after the opening quote of the sha256 value; the digest is
    // joined on, and the last literal adds the closing quote and brace.
    AppUpdateDialog* dialog =
        open(R"({"updateAvailable": true, "isMandatory": true, "id": "9", "version_name": "1.0.4",
        "version_code": 104, "sha256": ")" +
             digest + R"("})");
    QTest::mouseClick(part<QPushButton>(dialog, "updateNowButton"), Qt::LeftButton);
    ASSERT_TRUE(server.waitForRequest());
    server.answer(200, installer, "application/octet-stream");
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->isFinished(); }, 10000));

    EXPECT_EQ(launcher.opened().size(), 1);
    EXPECT_TRUE(shown(part(dialog, "installerNote")));
    EXPECT_FALSE(shown(part(dialog, "updateNowButton")));
    // Even a required release's note may be closed with the back key; a click beside it does nothing.
    QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_FALSE(closed());
    QTest::mouseClick(part<QPushButton>(dialog, "exitAppButton"), Qt::LeftButton);
    // The exit is recorded with its code instead of ending the test process. Exactly one exit with
    // code 0 is expected, and the dialog is still there for the Escape that follows.
    EXPECT_EQ(processExit.codes(), QList<int>{0});
    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_TRUE(closed());
}

TEST_F(AppUpdateDialogTest, PresenterShowsTheManualCheckAnswerAndTheOffer) {
    AppUpdateDialogPresenter::install();
    // Passing true makes this a manual check, whose "up to date" answer is shown to the user as a
    // snack bar.
    QCoro::Task<AppUpdateModel> check = AppUpdateService::instance().checkAndNotifyIfAvailable(&window, true);
    ASSERT_TRUE(server.waitForRequest());
    server.answer(200, R"({"updateAvailable": false})");
    // Runs an event loop until the check is done. The task is moved away here, and the variable is
    // filled again for the second check below.
    QCoro::waitFor(std::move(check));
    SnackBar* bar = SnackBar::current(&window);
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->message(), QStringLiteral("Application is up to date."));
    EXPECT_EQ(bar->kind(), SnackBar::Kind::success);

    check = AppUpdateService::instance().checkAndNotifyIfAvailable(&window, false);
    ASSERT_TRUE(server.waitForRequest());
    server.answer(200, kOptional);
    // The check lasts as long as the dialog it shows, so the test waits for the dialog, closes it,
    // and only then waits for the check. Waiting for the check first would not end.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.findChild<AppUpdateDialog*>() != nullptr; }, 10000));
    QTest::keyClick(window.findChild<AppUpdateDialog*>(), Qt::Key_Escape);
    // The check still hands back the release it offered, although the offer was put off.
    EXPECT_EQ(QCoro::waitFor(std::move(check)).versionCode(), 104);
}

// A required release's offer cannot be put off, so it is still open when the program closes and its
// window goes: the dialog goes with it and the check that showed it ends, instead of waiting for good.
TEST_F(AppUpdateDialogTest, AnOfferStillOpenWhenItsWindowGoesEndsTheCheckThatShowedIt) {
    AppUpdateDialogPresenter::install();
    // Held by pointer so that the window can be destroyed in the middle of the test, with the
    // offer still open.
    auto host = std::make_unique<QWidget>();
    host->show();
    QCoro::Task<AppUpdateModel> check =
        AppUpdateService::instance().checkAndNotifyIfAvailable(host.get(), false);
    ASSERT_TRUE(server.waitForRequest());
    server.answer(200, kMandatory);
    ASSERT_TRUE(QTest::qWaitFor([&] { return host->findChild<AppUpdateDialog*>() != nullptr; }, 10000));
    // Destroying the window deletes the dialog as its child. No events are processed before the
    // next line, so the check has to end during the destruction itself.
    host.reset();
    ASSERT_TRUE(check.isReady());
    EXPECT_EQ(QCoro::waitFor(std::move(check)).versionCode(), 200);
}

// Enter on the focused "Update Now" of an offer the check shows starts the download as a click does,
// wherever the window system hands the key: to the window the application reports focused, or to the
// dialog's window while the application still counts another window active (a window manager that
// moved the keyboard before the application heard of it). Space, which the button takes itself, too.
TEST_F(AppUpdateDialogTest, EnterOnTheFocusedUpdateNowStartsTheDownload) {
    ButtonKeys::install(); // as the program runs: Enter presses a focused button
    AppUpdateDialogPresenter::install();
    QWidget elsewhere;
    elsewhere.setWindowTitle(QStringLiteral("another window"));
    const struct {
        const char* name;
        Qt::Key key;
        bool anotherWindowActive;
    } cases[] = {
        {"Enter, the dialog active", Qt::Key_Return, false},
        {"keypad Enter, the dialog active", Qt::Key_Enter, false},
        {"Enter, another window active", Qt::Key_Return, true},
        {"Space, another window active", Qt::Key_Space, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before may have left the other window active, so every case begins by bringing
        // this one back.
        window.activateWindow();
        QCoro::Task<AppUpdateModel> check =
            AppUpdateService::instance().checkAndNotifyIfAvailable(&window, true);
        ASSERT_TRUE(server.waitForRequest());
        server.answer(200, kOptional);
        // The dialog of the case before may still wait for its deletion.
        AppUpdateDialog* dialog = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                // Hidden leftovers are passed over and a visible dialog is taken; while there is
                // none the pointer stays null and the wait goes on.
                for (AppUpdateDialog* candidate : window.findChildren<AppUpdateDialog*>())
                    dialog = candidate->isVisible() ? candidate : dialog;
                return dialog != nullptr;
            },
            10000));
        // The focus checks below depend on which window is active, so the dialog has to be active
        // before the button takes the focus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        auto* updateNow = part<QPushButton>(dialog, "updateNowButton");
        updateNow->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(dialog->focusWidget(), updateNow);
        if (c.anotherWindowActive) {
            elsewhere.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&elsewhere));
            elsewhere.activateWindow();
            ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &elsewhere; }));
            // A window remembers its own focus widget while it is inactive, but the application's
            // focus follows the active window. Here the dialog still counts the button as focused
            // and the application does not, which is the state this case is about.
            ASSERT_NE(QApplication::focusWidget(), updateNow);
        } else {
            ASSERT_EQ(QGuiApplication::focusWindow(), dialog->windowHandle());
        }

        // Sent to the dialog's window handle in both situations, as a window system would hand it
        // over, whatever window the application holds for active.
        QTest::keyEvent(QTest::Click, dialog->windowHandle(), c.key);
        ASSERT_TRUE(server.waitForRequest());
        EXPECT_TRUE(dialog->isDownloading());
        EXPECT_EQ(updateNow->text(), QStringLiteral("Downloading..."));

        // The round is ended in order: the unanswered download is cancelled, the dialog closed,
        // and then the check can run out, since it waits for the dialog.
        QTest::mouseClick(part<QPushButton>(dialog, "cancelDownloadButton"), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->isDownloading(); }, 10000));
        dialog->reject();
        QCoro::waitFor(std::move(check));
        elsewhere.hide();
    }
}

// Each release note stands beside its check mark: the mark's middle level with the note's first line
// and to its left, a long note wrapping beside the mark, in both themes.
TEST_F(AppUpdateDialogTest, EachReleaseNoteStandsBesideItsCheckMark) {
    // The middle note is long enough to need more than one line in the card; the short ones around
    // it show that the marks below a wrapped note still line up.
    const QByteArray notes =
        R"({"updateAvailable": true, "id": "9", "version_name": "1.1.0", "version_code": 110,
        "file_size_formatted": "14.1 MB", "release_notes": ["Faster bills",
        "GST returns now list every invoice of the month with its place of supply, and a credit note",
        "Fixes"]})";
    const QString folder = QStringLiteral(RETAIL_BINARY_DIR "/screenshots");
    QDir().mkpath(folder);
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        const bool dark = mode == ThemeMode::dark;
        SCOPED_TRACE(dark ? "dark" : "light");
        // Applied before the dialog opens, so that its parts are built and laid out in the theme
        // being checked.
        AppTheme::apply(*qApp, mode);
        AppUpdateDialog* dialog = open(notes);
        ASSERT_TRUE(dialog);
        // The positions read below are settled once the dialog has been laid out and is on the
        // screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        auto* area = part<QScrollArea>(dialog, "notesArea");
        ASSERT_TRUE(area);
        QWidget* rows = area->widget();
        const QList<QLabel*> labels = rows->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
        QList<QLabel*> texts;
        QList<QLabel*> marks;
        const QStringList noteTexts = releaseFrom(notes).releaseNotes();
        // A label whose text is one of the notes is a text, and the others are taken for marks.
        // Both lists keep the order of the children, so the same index pairs a note with its mark.
        for (QLabel* label : labels)
            (noteTexts.contains(label->text()) ? texts : marks).append(label);
        ASSERT_EQ(texts.size(), 3);
        ASSERT_EQ(marks.size(), 3);
        for (qsizetype i = 0; i < texts.size(); ++i) {
            SCOPED_TRACE(texts.at(i)->text().toStdString());
            const QRect text = texts.at(i)->geometry();
            const QRect mark = marks.at(i)->geometry();
            // A label draws its lines at its top, or in the middle or at the bottom of any spare room.
            const QLabel* label = texts.at(i);
            // The room left over once the wrapped text has its height. With 30 pixels for a text
            // of 20, 10 are spare: the first line starts at 0 if aligned to the top, at 5 if
            // centred and at 10 if at the bottom.
            const int spare = text.height() - label->heightForWidth(text.width());
            const int firstTop = text.top() + ((label->alignment() & Qt::AlignTop)      ? 0
                                               : (label->alignment() & Qt::AlignBottom) ? spare
                                                                                        : spare / 2);
            const int firstLineMiddle = firstTop + label->fontMetrics().lineSpacing() / 2;
            // Both rectangles are in the coordinates of the same parent, so they compare directly;
            // 2 pixels allow for rounding.
            EXPECT_NEAR(mark.center().y(), firstLineMiddle, 2);
            EXPECT_LE(mark.right(), text.left());
        }
        // With a line spacing of 16 the note must be taller than 30 pixels, which one line is not
        // and two lines are.
        EXPECT_GT(texts.at(1)->height(), 2 * texts.at(1)->fontMetrics().lineSpacing() - 2)
            << "the long note wraps";
        EXPECT_TRUE(
            dialog->grab().save(folder + QStringLiteral("/app_update_notes_%1.png")
                                             .arg(dark ? QStringLiteral("dark") : QStringLiteral("light"))));
        // Closed before the next theme, so that the next opening finds its own dialog and not this
        // one.
        QTest::keyClick(dialog, Qt::Key_Escape);
        ASSERT_TRUE(closed());
    }
    // The theme belongs to the whole application, so it is set back for the tests that run
    // afterwards.
    AppTheme::apply(*qApp, ThemeMode::light);
}
