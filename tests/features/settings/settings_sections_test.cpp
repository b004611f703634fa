/*
 * Drives the database and profile sections of the settings screen with real mouse clicks and key
 * presses in a shown window, then compares what the widgets display with the auth state, the files
 * on disk and what devcloud accepts at a later sign-in. Tests that need an account call signUp()
 * before building a section, because the profile fields are filled from the signed-in user. A save
 * runs asynchronously: the test presses the button, may look at the busy state, waits until the
 * section stops saving, and only then reads the result.
 */
#include "core/database/database_connection.h"
#include "core/widgets/form_text_field.h"
#include "core/widgets/snack_bar.h"
#include "features/settings/presentation/widgets/settings_database_section.h"
#include "features/settings/presentation/widgets/settings_profile_section.h"
#include "settings_screen_fixture.h"
#include "support/purchase_fixture.h"
#include "support/recording_process_launcher.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {
class SettingsSectionsTest : public SettingsScreenFixture {
protected:
    // The base set-up runs first, then Platform is pointed at this object's own launcher, so
    // opening a folder is recorded in `processes` for the test to inspect.
    void SetUp() override {
        SettingsScreenFixture::SetUp();
        Platform::setProcessLauncher(&processes);
    }
    // The widgets go first, in the base tear-down, while the launcher they may use is still
    // installed. Platform is then given null because it holds the address of a member that dies
    // with this fixture object.
    void TearDown() override {
        SettingsScreenFixture::TearDown();
        Platform::setProcessLauncher(nullptr);
    }
    // A null widget fails the test but ends only this helper, since ASSERT returns from the
    // function it stands in. settle() delivers posted events and deferred deletions, so the direct
    // effects of the click can be read on return; a request to the cloud still needs waitFor().
    static void click(QWidget* widget) {
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        settle();
    }
    // Types as a user does, so the line edit emits textEdited, which setText() would not. The
    // Backspace after selecting everything matters for empty text: keyClicks() then sends nothing,
    // and without it the old text would stay.
    static void retype(FormTextField* field, const QString& text) {
        field->lineEdit()->setFocus();
        field->lineEdit()->selectAll();
        QTest::keyClick(field->lineEdit(), Qt::Key_Backspace);
        QTest::keyClicks(field->lineEdit(), text);
    }
    // Gives an empty string when no bar is shown, so failure messages can stream it without a null
    // check.
    static QString snack(const QWidget* context) {
        const SnackBar* bar = SnackBar::current(context);
        return bar ? bar->message() : QString();
    }

    RecordingProcessLauncher processes;
};
} // namespace

// The business's own file as SQLite writes it: its recent writes wait in the -wal file, and the size
// shown is the three files' together.
TEST_F(SettingsSectionsTest, TheSizeOnDiskCountsTheWriteAheadLogOfTheOpenFile) {
    signUp();
    // Forty separate writes while the database is open, to leave a log of some size beside the
    // main file.
    for (int i = 0; i < 40; ++i)
        PurchaseFixture::customer(QStringLiteral("Customer %1").arg(i));
    const QString file = DatabaseConnection::getDatabaseFilePath();
    const QFileInfo wal(file + QStringLiteral("-wal"));
    // The premise of the test: without a filled log, the total and the main file alone could read
    // the same and the comparison below would prove nothing.
    ASSERT_TRUE(wal.exists()) << file.toStdString();
    ASSERT_GT(wal.size(), 0);
    auto* section = showInStack(new SettingsDatabaseSection, 900);
    qint64 total = 0;
    // The empty suffix stands for the main file itself. QFileInfo gives size 0 for a file that
    // does not exist, so a missing companion adds nothing. The sizes are read after the section
    // has shown its own, so nothing may write to the database in between.
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        total += QFileInfo(file + suffix).size();
    EXPECT_EQ(section->sizeLabel()->text(),
              QStringLiteral("Size on Disk: ") + SettingsDatabaseSection::formatBytes(total));
    // Guards against rounding: the log must be large enough to change the formatted text, or a
    // section that counted the main file alone would pass too.
    EXPECT_NE(section->sizeLabel()->text(), QStringLiteral("Size on Disk: ") +
                                                SettingsDatabaseSection::formatBytes(QFileInfo(file).size()));
}

TEST_F(SettingsSectionsTest, InitialsComeFromTheFirstTwoWords) {
    // A third word is ignored, so "asha rao kumar" gives "AR", and letters are put in upper case.
    // Spaces around the name are dropped, but two spaces between the words leave "A" alone. An
    // empty name falls back to "U".
    const struct {
        const char* name;
        const char* initials;
    } cases[] = {{"asha rao kumar", "AR"}, {"Asha", "A"}, {"Asha  Rao", "A"}, {"", "U"}, {"  ravi  ", "R"}};
    for (const auto& c : cases)
        EXPECT_EQ(SettingsProfileSection::initials(QString::fromUtf8(c.name)), QString::fromUtf8(c.initials))
            << c.name;
}

TEST_F(SettingsSectionsTest, ProfileChangesReachTheCloudAndThePhoneCanBeCleared) {
    signUp();
    auto* section = showInStack(new SettingsProfileSection, 900);
    EXPECT_EQ(section->nameField()->text(), QStringLiteral("Asha Rao"));
    EXPECT_EQ(section->phoneField()->text(), QStringLiteral("9876543210"));
    EXPECT_EQ(section->emailField()->text(), email);
    EXPECT_TRUE(section->emailField()->isLocked());
    EXPECT_EQ(section->previewPhone()->text(), QStringLiteral("9876543210"));

    // A field being edited is never refilled from the record, whatever else redraws the section.
    retype(section->nameField(), QString());
    click(section->confirmPasswordField()->visibilityButton());
    // The signal is emitted by hand with the record unchanged. The field is empty while the record
    // still says "Asha Rao", so a refill would show at once in the next check.
    emit auth().changed();
    settle();
    EXPECT_EQ(section->nameField()->text(), QString());
    click(section->savePersonalButton());
    EXPECT_EQ(section->nameField()->error(), QStringLiteral("Full name is required"));
    // Spaces alone count as no name, so the check works on the trimmed text.
    retype(section->nameField(), QStringLiteral("   "));
    click(section->savePersonalButton());
    EXPECT_EQ(section->nameField()->error(), QStringLiteral("Full name is required"));

    // The phone is judged as the registration judges it: nothing is sent while it is refused.
    retype(section->nameField(), QStringLiteral("  Asha Devi Rao "));
    retype(section->phoneField(), QStringLiteral("98ab!@"));
    click(section->savePersonalButton());
    EXPECT_FALSE(section->isSavingPersonal());
    EXPECT_EQ(section->phoneField()->error(), QStringLiteral("Enter a valid phone number"));
    // The earlier name error has to go once the name passes, even though the form as a whole is
    // still refused.
    EXPECT_EQ(section->nameField()->error(), QString());
    EXPECT_EQ(QApplication::focusWidget(), section->phoneField()->lineEdit());
    EXPECT_EQ(SnackBar::current(section), nullptr) << snack(section).toStdString();
    // A refused phone holds back the valid new name as well: the details are saved together or not
    // at all.
    EXPECT_EQ(auth().userName(), QStringLiteral("Asha Rao"));
    EXPECT_EQ(auth().userPhone(), QStringLiteral("9876543210"));

    // A phone of spaces counts as cleared, not as malformed, which is how a user removes the
    // number.
    retype(section->phoneField(), QStringLiteral("  "));
    click(section->savePersonalButton());
    // Read right after the click, before the reply has been handled: the disabled button keeps a
    // second press from sending the details twice.
    EXPECT_TRUE(section->isSavingPersonal());
    EXPECT_EQ(section->savePersonalButton()->text(), QStringLiteral("Saving..."));
    EXPECT_FALSE(section->savePersonalButton()->isEnabled());
    ASSERT_TRUE(waitFor([&] { return !section->isSavingPersonal(); }));
    EXPECT_EQ(section->savePersonalButton()->text(), QStringLiteral("Save Personal Details"));
    ASSERT_NE(SnackBar::current(section), nullptr);
    EXPECT_EQ(SnackBar::current(section)->kind(), SnackBar::Kind::success) << snack(section).toStdString();
    EXPECT_EQ(section->phoneField()->error(), QString());
    // The stored name is trimmed, while the field below keeps the spaces around it.
    EXPECT_EQ(auth().userName(), QStringLiteral("Asha Devi Rao"));
    EXPECT_EQ(auth().userPhone(), QString());
    EXPECT_EQ(section->previewName()->text(), QStringLiteral("Asha Devi Rao"));
    EXPECT_EQ(section->previewPhone()->text(), QStringLiteral("Not provided"));
    EXPECT_EQ(section->nameField()->text(), QStringLiteral("  Asha Devi Rao ")); // as typed

    // The cloud holds the change: a fresh sign-in reads it back.
    ASSERT_TRUE(QCoro::waitFor(auth().login(email, QStringLiteral("secret-pass-1"))));
    EXPECT_EQ(auth().userName(), QStringLiteral("Asha Devi Rao"));
    EXPECT_EQ(auth().userPhone(), QString());
}

TEST_F(SettingsSectionsTest, PasswordFormChecksItsFieldsThenChangesThePasswordInTheCloud) {
    signUp();
    auto* section = showInStack(new SettingsProfileSection, 900);
    // Each row holds the three inputs and the error expected under each field, where an empty
    // string means no error. With everything empty, all three errors appear at once. "abcde" has
    // five characters, one short of the minimum, yet its matching confirmation is accepted. The
    // last two rows show that the comparison is exact: a trailing space or another letter case is
    // a mismatch.
    const struct {
        const char* current;
        const char* next;
        const char* confirmation;
        const char* currentError;
        const char* nextError;
        const char* confirmationError;
    } cases[] = {
        {"", "", "", "Please enter your current password", "Please enter a new password",
         "Please confirm your new password"},
        {"x", "abcde", "abcde", "", "Password must be at least 6 characters", ""},
        {"x", "abcdef", "abcdef ", "", "", "Password confirmation does not match"},
        {"x", "abcdef", "ABCDEF", "", "", "Password confirmation does not match"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.next);
        retype(section->currentPasswordField(), QString::fromUtf8(c.current));
        retype(section->newPasswordField(), QString::fromUtf8(c.next));
        retype(section->confirmPasswordField(), QString::fromUtf8(c.confirmation));
        click(section->savePasswordButton());
        EXPECT_FALSE(section->isSavingPassword());
        // The rows share one form, so these checks also prove that errors of the row before are
        // cleared: the first row's message under the current password must be gone in the second.
        EXPECT_EQ(section->currentPasswordField()->error(), QString::fromUtf8(c.currentError));
        EXPECT_EQ(section->newPasswordField()->error(), QString::fromUtf8(c.nextError));
        EXPECT_EQ(section->confirmPasswordField()->error(), QString::fromUtf8(c.confirmationError));
    }

    // A wrong current password is refused by the cloud; the fields keep their text.
    retype(section->currentPasswordField(), QStringLiteral("not-the-password"));
    retype(section->newPasswordField(), QStringLiteral("fresh-pass-2"));
    retype(section->confirmPasswordField(), QStringLiteral("fresh-pass-2"));
    click(section->savePasswordButton());
    EXPECT_EQ(section->savePasswordButton()->text(), QStringLiteral("Updating..."));
    ASSERT_TRUE(waitFor([&] { return !section->isSavingPassword(); }));
    EXPECT_EQ(SnackBar::current(section)->kind(), SnackBar::Kind::failure);
    // The next attempt depends on this: it retypes the current password alone and sends the new
    // one and its confirmation as they were left here.
    EXPECT_EQ(section->newPasswordField()->text(), QStringLiteral("fresh-pass-2"));

    retype(section->currentPasswordField(), QStringLiteral("secret-pass-1"));
    click(section->savePasswordButton());
    ASSERT_TRUE(waitFor([&] { return !section->isSavingPassword(); }));
    EXPECT_EQ(SnackBar::current(section)->kind(), SnackBar::Kind::success) << snack(section).toStdString();
    for (FormTextField* field :
         {section->currentPasswordField(), section->newPasswordField(), section->confirmPasswordField()})
        EXPECT_EQ(field->text(), QString());
    // Both sign-ins go to the cloud: the old password no longer works and the new one does, so the
    // change was not merely local.
    EXPECT_FALSE(QCoro::waitFor(auth().login(email, QStringLiteral("secret-pass-1"))));
    EXPECT_TRUE(QCoro::waitFor(auth().login(email, QStringLiteral("fresh-pass-2"))));
}

// Enter in the profile's forms moves on, from the last field to the form's button, and sends nothing
// until the button is pressed; Ctrl+Enter sends from any field.
TEST_F(SettingsSectionsTest, EnterWalksTheProfileFormsToTheirButtonsAndSendsNothing) {
    signUp();
    auto* section = showInStack(new SettingsProfileSection, 900);
    // Asked afresh at each use, because the focus moves with nearly every key sent below.
    const auto focused = [] { return QApplication::focusWidget(); };

    retype(section->nameField(), QStringLiteral("Asha Devi Rao"));
    // The casts give the list one element type, since line edits and a button have no common
    // pointer type to deduce. The locked email field is still a stop on the way.
    for (QWidget* next : {static_cast<QWidget*>(section->phoneField()->lineEdit()),
                          static_cast<QWidget*>(section->emailField()->lineEdit()),
                          static_cast<QWidget*>(section->savePersonalButton())}) {
        QTest::keyClick(focused(), Qt::Key_Return);
        settle();
        EXPECT_EQ(focused(), next);
        EXPECT_FALSE(section->isSavingPersonal()) << "Enter in a field sent the details";
    }
    QTest::keyClick(focused(), Qt::Key_Return); // on the button: pressed
    EXPECT_TRUE(section->isSavingPersonal());
    ASSERT_TRUE(waitFor([&] { return !section->isSavingPersonal(); }));
    EXPECT_EQ(auth().userName(), QStringLiteral("Asha Devi Rao"));

    retype(section->currentPasswordField(), QStringLiteral("secret-pass-1"));
    QTest::keyClick(focused(), Qt::Key_Return);
    EXPECT_EQ(focused(), section->newPasswordField()->lineEdit());
    // Typed straight into whichever field Enter reached. The password fields start empty, so
    // nothing has to be cleared first.
    QTest::keyClicks(focused(), QStringLiteral("fresh-pass-2"));
    QTest::keyClick(focused(), Qt::Key_Return);
    EXPECT_EQ(focused(), section->confirmPasswordField()->lineEdit());
    QTest::keyClicks(focused(), QStringLiteral("fresh-pass-2"));
    QTest::keyClick(focused(), Qt::Key_Return);
    EXPECT_EQ(focused(), section->savePasswordButton());
    EXPECT_FALSE(section->isSavingPassword()) << "Enter in the confirmation changed the password";

    // Back to the first field of the form, farthest from the button, to show that Ctrl+Enter does
    // not depend on having walked through the others.
    section->currentPasswordField()->lineEdit()->setFocus();
    QTest::keyClick(focused(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(section->isSavingPassword());
    ASSERT_TRUE(waitFor([&] { return !section->isSavingPassword(); }));
    EXPECT_EQ(SnackBar::current(section)->kind(), SnackBar::Kind::success) << snack(section).toStdString();
    EXPECT_TRUE(QCoro::waitFor(auth().login(email, QStringLiteral("fresh-pass-2"))));
}

TEST_F(SettingsSectionsTest, SizesReadInBytesKilobytesMegabytesAndGigabytes) {
    // The unit is chosen from the raw byte count and the number rounded afterwards: 1048575 is one
    // byte short of a megabyte, so it stays in KB and reads "1024.0 KB". Kilobytes show one
    // decimal, larger units two, and a negative size reads as zero. The last row is beyond 32
    // bits, hence qint64.
    const struct {
        qint64 bytes;
        const char* text;
    } cases[] = {{-5, "0 B"},
                 {0, "0 B"},
                 {1023, "1023 B"},
                 {1024, "1.0 KB"},
                 {1536, "1.5 KB"},
                 {1048575, "1024.0 KB"},
                 {1048576, "1.00 MB"},
                 {1073741824, "1.00 GB"},
                 {5368709120, "5.00 GB"}};
    for (const auto& c : cases)
        EXPECT_EQ(SettingsDatabaseSection::formatBytes(c.bytes), QString::fromUtf8(c.text)) << c.bytes;
}

TEST_F(SettingsSectionsTest, DatabaseSectionShowsTheFileCopiesItsPathsAndOpensTheFolderWithoutACommandLine) {
    auto* section = showInStack(new SettingsDatabaseSection, 900);
    const QString file = DatabaseConnection::getDatabaseFilePath();
    const QString folder = DatabaseConnection::getDatabasesDirectoryPath();
    // Nobody has signed up here, so no database has been created; the "Not Created Yet" state
    // below rests on that.
    ASSERT_FALSE(QFileInfo::exists(file));
    EXPECT_EQ(section->fileNameLabel()->text(), QFileInfo(file).fileName());
    EXPECT_EQ(section->statusTag()->text(), QStringLiteral("Not Created Yet"));
    EXPECT_EQ(section->sizeLabel()->text(), QStringLiteral("Size on Disk: 0 B"));
    EXPECT_EQ(section->directoryLabel()->text(), folder);

    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::WriteOnly));
    // Filler bytes rather than a real database are enough: the status and size follow from the
    // file being there and its length, 1536 / 1024 = 1.5 KB.
    written.write(QByteArray(1536, 'x'));
    // Closing flushes the bytes to disk, so the refresh reads the full size.
    written.close();
    click(section->refreshButton());
    EXPECT_EQ(section->statusTag()->text(), QStringLiteral("Active"));
    EXPECT_EQ(section->sizeLabel()->text(), QStringLiteral("Size on Disk: 1.5 KB"));
    // The write-ahead log and its index beside the file count with it: 1536 + 1.5 MB + 32 KB.
    for (const auto& [suffix, bytes] : {std::pair{"-wal", 1572864}, std::pair{"-shm", 32768}}) {
        // The file object is destroyed at the end of each pass, which closes it and writes out its
        // bytes before the refresh.
        QFile part(file + QString::fromUtf8(suffix));
        ASSERT_TRUE(part.open(QIODevice::WriteOnly));
        part.write(QByteArray(bytes, 'x'));
    }
    click(section->refreshButton());
    // 1536 + 1572864 + 32768 = 1607168 bytes, and divided by 1048576 that is 1.5327, shown as
    // 1.53.
    EXPECT_EQ(section->sizeLabel()->text(), QStringLiteral("Size on Disk: 1.53 MB"));
    ASSERT_TRUE(QFile::remove(file + QStringLiteral("-wal")));
    ASSERT_TRUE(QFile::remove(file + QStringLiteral("-shm")));

    click(section->copyDirectoryButton());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), folder);
    EXPECT_EQ(snack(section), QStringLiteral("Databases directory path copied to clipboard"));
    click(section->copyFileButton());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), file);
    EXPECT_EQ(snack(section), QStringLiteral("Database file path copied to clipboard"));

    click(section->openFolderButton());
    ASSERT_EQ(processes.started().size(), 1);
    EXPECT_EQ(processes.started().at(0).first, SettingsDatabaseSection::fileManagerProgram());
    // The folder travels as one element of an argument list, so spaces or quotes in the path need
    // no escaping and no shell reads it.
    EXPECT_EQ(processes.started().at(0).second, QStringList{folder});

    // No file manager and no opener: the reason is shown.
    processes.setFailing(QStringLiteral("No such program"));
    // Both ways of opening the folder have to fail before an error is shown, and the text after
    // the colon is the reason given by the process launcher.
    launcher.setFailing(true);
    click(section->openFolderButton());
    EXPECT_EQ(snack(section), QStringLiteral("Could not open directory: No such program"));
}
