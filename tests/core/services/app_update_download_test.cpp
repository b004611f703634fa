/*
 * Drives the update service from the check for a release through download, digest check and launch
 * of the installer, and looks at the result message, the files on disk, the stored version and
 * what the launcher was given. One fixture runs against a devcloud process whose data folder the
 * tests fill with releases. The other speaks HTTP byte by byte from the test itself, so that
 * stalls, lost connections and endless bodies can be staged. In both, a test sets the update
 * server first, obtains a release from a check or straight from JSON, and then runs the event loop
 * until the task ends. The service is one shared instance, while launcher, preferences, clock,
 * timers and folders come from the common base fixture.
 */
#include "captured_messages.h"
#include "core/models/app_update_model.h"
#include "core/platform/private_files.h"
#include "core/services/app_update_presenter.h"
#include "core/services/app_update_service.h"
#include "core/services/download_cancellation.h"
#include "support/devcloud_runner.h"
#include "support/file_mode.h"
#include "support/streaming_http_server.h"
#include "support/trickle_http_server.h"
#include "support/update_fixture.h"

#include <QCoroTask>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {
// The two signature bytes come on top of the size asked for: installerBytes(6000) is 6002 bytes
// long.
QByteArray installerBytes(qsizetype size, char fill = 'x') {
    QByteArray bytes(size, fill);
    bytes.prepend("MZ");
    return bytes;
}

// Gives 64 lowercase digits. A test that wants another spelling of the digest changes it
// afterwards.
QString sha256Hex(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// A file that cannot be opened reads as empty, so a comparison with non-empty content also fails
// when the file is missing.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The presenter of the screens, reduced to what a test looks at.
class RecordingPresenter : public AppUpdatePresenter {
public:
    // Completes without suspending, so a check that awaits the dialog goes on at once and no test
    // waits for a user.
    QCoro::Task<void> showUpdateDialog(QObject*, QString currentVersionName,
                                       AppUpdateModel release) override {
        dialogs.append({currentVersionName, release.versionCode()});
        co_return;
    }
    void showMessage(QObject*, const QString& message, bool failure) override {
        messages.append({message, failure});
    }

    // Pairs of the running version's name and the offered release's version code, in the order
    // shown.
    QList<QPair<QString, qint64>> dialogs;
    // Pairs of the text and whether it was shown as a failure.
    QList<QPair<QString, bool>> messages;
};

class AppUpdateDownloadTest : public UpdateFixture {
protected:
    // The server must be running before its address is handed on. A fatal failure in here makes
    // GoogleTest skip the test body, so no test runs against a server that did not start.
    void SetUp() override {
        UpdateFixture::SetUp();
        ASSERT_TRUE(devcloud.start()) << devcloud.errorString().toStdString();
        useUpdateServer(devcloud.baseUrl());
    }

    // What devcloud offers, as the check reads it.
    AppUpdateModel offered() {
        const AppUpdateModel release = QCoro::waitFor(service.checkForUpdate());
        // This has to be a non-fatal check, because the fatal ones return without a value and so
        // only compile in functions that return void.
        EXPECT_TRUE(release.updateAvailable()) << release.message().toStdString();
        return release;
    }

    // Blocks the test but keeps the event loop turning until the service has finished. Reports are
    // added to the list and not cleared first, so a test with several downloads finds them one
    // after another.
    AppUpdateResult download(const AppUpdateModel& release) {
        return QCoro::waitFor(
            service.downloadAndInstall(release, [this](double f, const QString& d, const QString& t) {
                progress.append({f, d, t});
            }));
    }

    QString installerFolder() const { return folders.applicationSupport() + QStringLiteral("/updates"); }

    // Looks at the timestamp alone, because a test may store a version code and name of its own
    // beforehand to show that they are left as they were.
    bool nothingRecorded() const {
        return !preferences.contains(AppUpdateService::installedVersionTimestampKey);
    }

    // One progress call: the fraction runs up to 1.0, and the two texts are sizes as the user
    // would read them.
    struct Report {
        double fraction;
        QString downloaded;
        QString total;
    };

    AppUpdateService& service = AppUpdateService::instance();
    DevcloudRunner devcloud;
    QList<Report> progress;
};

// Builds a release without asking a server, so a test can leave out or spoil single members. Text
// that is not valid JSON gives an empty object here, not an error.
AppUpdateModel releaseFor(const char* json) {
    return AppUpdateModel::fromJson(QJsonDocument::fromJson(QByteArray(json)).object());
}
} // namespace

// Follows one good release through the whole path: offered, downloaded over an old file, verified,
// opened, recorded, and then no longer offered.
TEST_F(AppUpdateDownloadTest, MatchingDigestRecordsTheReleaseAndOpensTheInstaller) {
    const QByteArray installer = installerBytes(3 * 1048576);
    // The digest is given in capitals with a space on either side. The download can only succeed
    // if the comparison ignores both.
    placeRelease(devcloud.dataFolder(), QStringLiteral("42"), 104, installer,
                 QStringLiteral(R"("sha256": " %1 ")").arg(sha256Hex(installer).toUpper()));
    const AppUpdateModel release = offered();
    // A stale file of the same name is replaced, not appended to.
    const QString expectedPath = installerFolder() + QStringLiteral("/retailer_erp_v1.0.104_b104.exe");
    QDir().mkpath(installerFolder());
    QFile stale(expectedPath);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    // The old file is larger than the new one, 5 MiB against 3 MiB. Writing over it without
    // truncating would leave a tail of 's' bytes, which the comparison of the contents would
    // catch.
    stale.write(QByteArray(5 * 1048576, 's'));
    stale.close();
    // Fixes the time, so the recorded timestamp can be compared exactly.
    clock.setNowMs(1767300000000);

    const AppUpdateResult result = download(release);

    ASSERT_TRUE(result.success()) << result.message().toStdString();
    EXPECT_EQ(result.message(),
              QStringLiteral(
                  "Update v1.0.104 installer launched. Please close this app to complete file replacement."));
    EXPECT_EQ(result.filePath(), std::optional<QString>(expectedPath));
    EXPECT_EQ(readFile(expectedPath), installer);
    // The owner's alone, in a folder of the owner's alone.
    EXPECT_EQ(fileMode(expectedPath), PrivateFiles::kFile);
    EXPECT_EQ(fileMode(installerFolder()), PrivateFiles::kFolder);
    ASSERT_EQ(launcher.opened(), QStringList{expectedPath});
    // On an empty list value(0) gives false, so a missing entry fails the check instead of reading
    // past the end.
    EXPECT_TRUE(launcher.openedExisting().value(0));
    EXPECT_EQ(preferences.getInt(AppUpdateService::installedVersionCodeKey), 104);
    EXPECT_EQ(preferences.getString(AppUpdateService::installedVersionNameKey), QStringLiteral("1.0.104"));
    EXPECT_EQ(preferences.getInt(AppUpdateService::installedVersionTimestampKey), 1767300000000);

    // Fatal, because last() must not be called on an empty list.
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_DOUBLE_EQ(progress.last().fraction, 1.0);
    // The body is 3145730 bytes, two more than 3 MiB, which still rounds to 3.0 at one decimal.
    EXPECT_EQ(progress.last().downloaded, QStringLiteral("3.0MB"));
    EXPECT_EQ(progress.last().total, QStringLiteral("3.0MB"));
    // The recorded release now counts as running: it is not offered again.
    EXPECT_FALSE(QCoro::waitFor(service.checkForUpdate()).updateAvailable());
}

// A wrong digest can only be found out after the download, while a missing one is refused before
// it. A digest of blanks counts as missing.
TEST_F(AppUpdateDownloadTest, UnverifiedInstallerIsNeverRecordedOrOpened) {
    const QByteArray installer = installerBytes(6000);
    struct Case {
        const char* label;
        QString members;
        // Whether the result names a file, which tells a refusal after the download from one
        // before it.
        bool downloaded;
        const char* message;
    };
    const Case cases[] = {
        {"digest of another file", QStringLiteral(R"("sha256": "%1")").arg(sha256Hex("other")), true,
         "The downloaded installer does not match the release's SHA-256 digest, so it was not started."},
        {"no digest", QStringLiteral(R"("sha256": null)"), false,
         "The release gives no SHA-256 digest, so its installer cannot be verified and was not downloaded."},
        {"empty digest", QStringLiteral(R"("sha256": "  ")"), false,
         "The release gives no SHA-256 digest, so its installer cannot be verified and was not downloaded."},
    };
    int id = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The version codes rise with the id, 201, 202, 203, so each round's release is newer than
        // those the earlier rounds left on the server.
        placeRelease(devcloud.dataFolder(), QString::number(id), 200 + id, installer, c.members);
        const AppUpdateModel release = offered();
        ++id;

        const AppUpdateResult result = download(release);

        EXPECT_FALSE(result.success());
        EXPECT_EQ(result.message(), QString::fromUtf8(c.message));
        EXPECT_EQ(result.filePath().has_value(), c.downloaded);
        EXPECT_TRUE(launcher.opened().isEmpty());
        EXPECT_TRUE(nothingRecorded());
    }
}

// The installer is written only into the program's own folder, as a new file: what stands at the shared
// temporary folder's old name, or a link left at its own path, is neither written through nor followed.
TEST_F(AppUpdateDownloadTest, PreMadeFilesAndLinksAreNeverWrittenThrough) {
    // Says where the obstacle stands and whether it is a link to the victim file or a plain file
    // with its own text.
    struct Case {
        const char* label;
        bool atTemporaryPath;
        bool link;
    };
    const Case cases[] = {
        {"a file at the old temporary path", true, false},
        {"a link at the old temporary path", true, true},
        {"a link at the installer's own path", false, true},
    };
    QDir().mkpath(folders.temporary());
    QDir().mkpath(installerFolder());
    // The target of the links. Its text must be the same after each round, whatever the download
    // did at the link's path.
    const QString victim = folders.root() + QStringLiteral("/victim.txt");
    QFile victimFile(victim);
    ASSERT_TRUE(victimFile.open(QIODevice::WriteOnly));
    victimFile.write("the user's own file");
    victimFile.close();
    int code = 300;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ++code;
        // The fill letter changes with the code, 'p' for 301, 'q' for 302 and 'r' for 303, so an
        // installer left by an earlier round cannot pass for this one.
        const QByteArray installer = installerBytes(6000, char('a' + code % 26));
        // No members are given, yet the download is expected to succeed, so the release placed
        // this way carries a digest that fits its installer.
        placeRelease(devcloud.dataFolder(), QString::number(code), code, installer);
        // arg() replaces both places marked %1, so code 301 gives retailer_erp_v1.0.301_b301.exe.
        // The name has to match the service's own, or the obstacle would stand where nothing is
        // written.
        const QString name = QStringLiteral("retailer_erp_v1.0.%1_b%1.exe").arg(code);
        const QString placed = (c.atTemporaryPath ? folders.temporary() : installerFolder()) + u'/' + name;
        if (c.link) {
            // The existing file comes first and the new link second. The code in the name is new
            // each round, so the link's path is still free.
            ASSERT_TRUE(QFile::link(victim, placed));
        } else {
            QFile file(placed);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("placed by someone else");
        }

        const AppUpdateResult result = download(offered());

        ASSERT_TRUE(result.success()) << result.message().toStdString();
        const QString installed = installerFolder() + u'/' + name;
        // The launcher's list grows over the rounds, so this round's installer is the last entry.
        EXPECT_EQ(launcher.opened().last(), installed);
        // In the third case the link stood at this very path, so it must have been replaced by a
        // regular file and not written through.
        EXPECT_FALSE(QFileInfo(installed).isSymLink());
        EXPECT_EQ(readFile(installed), installer);
        EXPECT_EQ(readFile(victim), "the user's own file");
        // What stood in the temporary folder must still be there unchanged: a link stays a link
        // and reads as the victim's text, a plain file keeps its own. In the third case the
        // obstacle's path is the installer's, already checked above.
        if (c.atTemporaryPath) {
            EXPECT_EQ(QFileInfo(placed).isSymLink(), c.link);
            EXPECT_EQ(readFile(placed),
                      c.link ? QByteArray("the user's own file") : "placed by someone else");
        }
    }
}

// A link where the program's installer folder should be is not written through.
TEST_F(AppUpdateDownloadTest, InstallerFolderThatIsALinkIsRefused) {
    const QString elsewhere = folders.root() + QStringLiteral("/elsewhere");
    QDir().mkpath(elsewhere);
    // The parent has to exist before the link can be made in it, but the installer folder itself
    // must not, since its name is taken by the link.
    QDir().mkpath(folders.applicationSupport());
    ASSERT_TRUE(QFile::link(elsewhere, installerFolder()));
    placeRelease(devcloud.dataFolder(), QStringLiteral("9"), 104, installerBytes(6000));

    const AppUpdateResult result = download(offered());

    EXPECT_FALSE(result.success());
    EXPECT_EQ(
        result.message(),
        QStringLiteral("Download failed: the program's own data folder is not available for the installer."));
    EXPECT_TRUE(QDir(elsewhere).isEmpty());
    EXPECT_TRUE(launcher.opened().isEmpty());
}

// The version is recorded only once the launcher has accepted the installer. Recording it earlier
// would make the release count as installed and hide it from the next check.
TEST_F(AppUpdateDownloadTest, InstallerThatCannotBeStartedIsNotRecorded) {
    const QByteArray installer = installerBytes(5000);
    // An older version is stored first, so the test can tell an untouched record from one
    // overwritten with 104.
    preferences.setInt(AppUpdateService::installedVersionCodeKey, 103);
    preferences.setString(AppUpdateService::installedVersionNameKey, QStringLiteral("1.0.3"));
    placeRelease(devcloud.dataFolder(), QStringLiteral("5"), 104, installer);
    launcher.setFailing(true);
    CapturedMessages messages;

    const AppUpdateResult result = download(offered());

    EXPECT_FALSE(result.success());
    EXPECT_TRUE(
        result.message().startsWith(QStringLiteral("The installer was downloaded but could not be started")));
    // The launcher lists the attempt even though it failed, which shows that the download got as
    // far as the launch.
    EXPECT_EQ(launcher.opened().size(), 1);
    EXPECT_EQ(preferences.getInt(AppUpdateService::installedVersionCodeKey), 103);
    EXPECT_EQ(preferences.getString(AppUpdateService::installedVersionNameKey), QStringLiteral("1.0.3"));
    EXPECT_TRUE(nothingRecorded());
    // The matching lines are joined and compared with an empty text, so a failure prints the lines
    // that were found.
    EXPECT_EQ(messages.matching(QStringLiteral("Recorded installed version")).join('\n').toStdString(), "");
    // Still offered, so the user can try again.
    EXPECT_TRUE(QCoro::waitFor(service.checkForUpdate()).updateAvailable());
}

// A small release manifest in place of a program is recognised after the download. Both bodies
// begin with the same JSON and carry a fitting digest, so only their length differs: 2000 bytes
// are refused, 5000 are opened.
TEST_F(AppUpdateDownloadTest, MetadataStubInsteadOfAnInstaller) {
    struct Case {
        qsizetype size;
        bool stub;
    };
    for (const Case c : {Case{2000, true}, Case{5000, false}}) {
        SCOPED_TRACE(c.size);
        // Pads with spaces to exactly the wanted size, since the text itself is far shorter than
        // either.
        QByteArray body = QByteArray("{\"kind\": \"QIRA-RELEASE-MANIFEST\"}").leftJustified(c.size, ' ');
        const QString id = QString::number(c.size);
        // The size doubles as version code, so the second release, 5000, is newer than the first,
        // 2000.
        placeRelease(devcloud.dataFolder(), id, c.size, body);
        const AppUpdateResult result = download(offered());
        EXPECT_EQ(result.success(), !c.stub) << result.message().toStdString();
        if (c.stub) {
            EXPECT_EQ(result.message(),
                      QStringLiteral("Server served release metadata stub instead of a compiled "
                                     "binary. Please upload the physical APK/binary to the release "
                                     "on the server."));
            // The stub was fetched in full before it was recognised, so the result still names the
            // file.
            EXPECT_TRUE(result.filePath().has_value());
        }
    }
    // One launch over both rounds, that of the larger body.
    EXPECT_EQ(launcher.opened().size(), 1);
}

TEST_F(AppUpdateDownloadTest, ServerWithoutTheInstaller) {
    // The digest "00" is not empty, so the release passes the test for a missing digest and the
    // request is really sent. The later tests use it for the same purpose. It can match no file,
    // as a SHA-256 digest has 64 digits.
    const AppUpdateResult result =
        download(releaseFor(R"({"id": "missing", "version_code": 104, "sha256": "00"})"));
    EXPECT_FALSE(result.success());
    EXPECT_EQ(result.message(), QStringLiteral("Failed to download binary (HTTP 404)."));
    EXPECT_FALSE(result.filePath().has_value());
    EXPECT_TRUE(launcher.opened().isEmpty());
}

// Each case must fail on the address alone. Plain http is accepted for the literal loopback
// address that the other tests use, but not for the name localhost, which has to be resolved
// first.
TEST_F(AppUpdateDownloadTest, RefusedBeforeAnythingIsFetched) {
    struct Case {
        const char* label;
        QString base;
        const char* release;
        // Only the start of the message, because the localhost address goes on with a port that
        // the test does not spell out.
        const char* messageStart;
    };
    const Case cases[] = {
        {"no address", devcloud.baseUrl(), R"({"sha256": "00"})",
         "Download URL is missing from release manifest."},
        {"plain http to another computer", devcloud.baseUrl(),
         R"({"download_url": "http://downloads.example.test/setup.exe", "sha256": "00"})",
         "Refusing to download the installer from \"http://downloads.example.test/setup.exe\""},
        {"update server over plain http", QStringLiteral("http://ota.example.test/api/v1"),
         R"({"id": "1", "sha256": "00"})",
         "Refusing to download the installer from \"http://ota.example.test/api/v1\""},
        {"update server named localhost over plain http",
         devcloud.baseUrl().replace(QStringLiteral("127.0.0.1"), QStringLiteral("localhost")),
         R"({"id": "1", "sha256": "00"})", "Refusing to download the installer from \"http://localhost:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        useUpdateServer(c.base);
        const AppUpdateResult result = download(releaseFor(c.release));
        EXPECT_FALSE(result.success());
        EXPECT_TRUE(result.message().startsWith(QString::fromUtf8(c.messageStart)))
            << result.message().toStdString();
        EXPECT_TRUE(launcher.opened().isEmpty());
        EXPECT_TRUE(nothingRecorded());
    }
    // A folder that does not exist also gives an empty list, so this holds whether or not the
    // service created it.
    EXPECT_TRUE(QDir(folders.temporary()).entryList(QDir::Files).isEmpty());
}

// The last argument tells a manual check (true) from a silent one (false). The dialogs count 1
// after two silent checks, 2 after the manual one, and 4 after two silent checks of a required
// release.
TEST_F(AppUpdateDownloadTest, SilentCheckOffersAReleaseOncePerRunManualCheckEveryTime) {
    RecordingPresenter presenter;
    service.setPresenter(&presenter);
    QObject screen;
    // The installer is never downloaded here, so its tiny size does not matter.
    placeRelease(devcloud.dataFolder(), QStringLiteral("7"), 104, installerBytes(10));

    QCoro::waitFor(service.checkAndNotifyIfAvailable(&screen, false));
    QCoro::waitFor(service.checkAndNotifyIfAvailable(&screen, false));
    EXPECT_EQ(presenter.dialogs.size(), 1);
    EXPECT_EQ(presenter.dialogs.value(0), qMakePair(QStringLiteral("1.0.3"), qint64(104)));
    EXPECT_EQ(service.lastNotifiedVersionCode(), 104);
    QCoro::waitFor(service.checkAndNotifyIfAvailable(&screen, true));
    EXPECT_EQ(presenter.dialogs.size(), 2);

    // A required release is offered at every silent check.
    placeRelease(devcloud.dataFolder(), QStringLiteral("8"), 105, installerBytes(10),
                 QStringLiteral(R"("is_critical_force": true)"));
    QCoro::waitFor(service.checkAndNotifyIfAvailable(&screen, false));
    QCoro::waitFor(service.checkAndNotifyIfAvailable(&screen, false));
    EXPECT_EQ(presenter.dialogs.size(), 4);
    EXPECT_TRUE(presenter.messages.isEmpty());
}

// A manual check answers even when there is nothing to offer, and marks a server error as a
// failure. The silent check in the middle adds no message, which is why three checks leave two
// entries.
TEST_F(AppUpdateDownloadTest, ManualCheckSaysWhatItFound) {
    RecordingPresenter presenter;
    service.setPresenter(&presenter);
    QObject screen;

    const AppUpdateModel upToDate = QCoro::waitFor(service.checkAndNotifyIfAvailable(&screen, true));
    EXPECT_FALSE(upToDate.updateAvailable());
    QCoro::waitFor(service.checkAndNotifyIfAvailable(&screen, false));
    useUpdateServer(devcloud.baseUrl() + QStringLiteral("/no/such/api"));
    QCoro::waitFor(service.checkAndNotifyIfAvailable(&screen, true));

    const QList<QPair<QString, bool>> expected{{QStringLiteral("Application is up to date."), false},
                                               {QStringLiteral("Server returned status 404"), true}};
    EXPECT_EQ(presenter.messages, expected);
    EXPECT_TRUE(presenter.dialogs.isEmpty());
}

// The check still returns the release when its screen has been destroyed, but the release does not
// count as notified, because the user has not seen it.
TEST_F(AppUpdateDownloadTest, NothingIsShownOnceTheScreenIsGone) {
    RecordingPresenter presenter;
    service.setPresenter(&presenter);
    placeRelease(devcloud.dataFolder(), QStringLiteral("7"), 104, installerBytes(10));
    auto screen = std::make_unique<QObject>();
    // A QCoro task starts running when it is called and stops at its first wait, so the check is
    // already under way when the screen is destroyed on the next line.
    QCoro::Task<AppUpdateModel> check = service.checkAndNotifyIfAvailable(screen.get(), true);
    screen.reset();
    // A task can only be moved, not copied, so it is handed over to the wait.
    const AppUpdateModel release = QCoro::waitFor(std::move(check));
    EXPECT_TRUE(release.updateAvailable());
    EXPECT_TRUE(presenter.dialogs.isEmpty());
    EXPECT_FALSE(service.lastNotifiedVersionCode().has_value());
}

// Runs downloads against a server that sends only what the test tells it to, so the state between
// two chunks can be examined. A test starts the download, waits for the request, sends the head,
// then the body in pieces, and takes the result last.
class AppUpdateStalledDownloadTest : public UpdateFixture {
protected:
    void SetUp() override {
        UpdateFixture::SetUp();
        useUpdateServer(server.baseUrl() + QStringLiteral("/api/v1"));
    }

    // Returns the running task without waiting for it. The cancellation is passed as a bare
    // pointer, so the test must keep it alive until the task has ended.
    QCoro::Task<AppUpdateResult> start(const char* release, DownloadCancellation* cancellation = nullptr) {
        return service.downloadAndInstall(
            releaseFor(release),
            [this](double f, const QString& d, const QString& t) {
                reports.append({f, d, t});
            },
            cancellation);
    }

    struct Report {
        double fraction;
        QString downloaded;
        QString total;
    };

    // Sends bytes and waits until the download has reported them: a large body may come in several
    // reads, so `arrived` tells when its last report is in (by default any new report will do).
    bool deliver(const QByteArray& bytes, const std::function<bool(const Report&)>& arrived = {}) {
        // Counted before sending, so a report caused by these bytes cannot be mistaken for an
        // older one.
        const qsizetype before = reports.size();
        server.sendBody(bytes);
        // Runs the event loop while it waits, for at most ten seconds of real time, and gives
        // false when the report does not come. An empty predicate must be tested before it is
        // called, since calling it would throw.
        return QTest::qWaitFor(
            [&] { return reports.size() > before && (!arrived || arrived(reports.last())); }, 10000);
    }

    AppUpdateService& service = AppUpdateService::instance();
    TrickleHttpServer server;
    QList<Report> reports;
};

// The limit applies to the gap between two chunks, not to the whole download. The timers are moved
// by hand, so the test does not wait out the thirty seconds.
TEST_F(AppUpdateStalledDownloadTest, StallEndsTheDownloadWithAnError) {
    QCoro::Task<AppUpdateResult> download = start(R"({"id": "7", "version_code": 104, "sha256": "00"})");
    ASSERT_TRUE(server.waitForRequest());
    EXPECT_TRUE(server.requestHead().startsWith("GET /api/v1/releases/7/download "));
    server.sendHead(200, 2 * 1048576);
    // 1048576 of 2097152 bytes is exactly 0.5 in binary, so comparing with == is reliable here.
    ASSERT_TRUE(deliver(QByteArray(1048576, 'a'), [](const Report& r) { return r.fraction == 0.5; }));
    EXPECT_DOUBLE_EQ(reports.last().fraction, 0.5);
    EXPECT_EQ(reports.last().downloaded, QStringLiteral("1.0MB"));
    EXPECT_EQ(reports.last().total, QStringLiteral("2.0MB"));

    // Every chunk gives the server another full limit.
    const int limitMs = AppUpdateService::downloadStallLimitSeconds * 1000;
    // 29999 ms pass, then four bytes arrive, then another 29999 ms pass. The download has by then
    // lasted almost twice the limit and must still be running; one more millisecond completes the
    // 30000 since the last chunk.
    timers.advanceMs(limitMs - 1);
    ASSERT_TRUE(deliver("more"));
    timers.advanceMs(limitMs - 1);
    // Lets a timeout that fired too early reach the task. Without this the next check could pass
    // merely because the task had not yet been resumed.
    QCoreApplication::processEvents();
    EXPECT_FALSE(download.isReady());
    timers.advanceMs(1);

    const AppUpdateResult result = QCoro::waitFor(std::move(download));
    EXPECT_FALSE(result.success());
    EXPECT_EQ(result.message(),
              QStringLiteral("Download failed: no data arrived from the update server for 30 seconds."));
    EXPECT_TRUE(launcher.opened().isEmpty());
    EXPECT_FALSE(preferences.contains(AppUpdateService::installedVersionCodeKey));
}

TEST_F(AppUpdateStalledDownloadTest, CancelledDownloadEndsAtOnce) {
    DownloadCancellation cancellation;
    QCoro::Task<AppUpdateResult> download = start(R"({"id": "7", "sha256": "00"})", &cancellation);
    ASSERT_TRUE(server.waitForRequest());
    server.sendHead(200, std::nullopt);
    ASSERT_TRUE(deliver("partial"));
    // The connection stays open, no more bytes come and the timers stand still, so nothing but the
    // cancellation can end the download.
    cancellation.cancel();
    const AppUpdateResult result = QCoro::waitFor(std::move(download));
    EXPECT_EQ(result.message(), QStringLiteral("Download cancelled."));
    EXPECT_TRUE(launcher.opened().isEmpty());
}

// Without a Content-Length no fraction can be worked out, so it stays at 0.0, and the total is the
// release's own size text with the unit added: "12.5" becomes "12.5MB".
TEST_F(AppUpdateStalledDownloadTest, UnknownSizeReportsTheReleaseSizeText) {
    QCoro::Task<AppUpdateResult> download =
        start(R"({"id": "7", "sha256": "00", "file_size_formatted": "12.5"})");
    ASSERT_TRUE(server.waitForRequest());
    server.sendHead(200, std::nullopt);
    // 524288 bytes are half a MiB, shown as 0.5MB. The predicate waits for that text because the
    // body may arrive in several reads with smaller sums.
    ASSERT_TRUE(deliver(QByteArray(524288, 'a'),
                        [](const Report& r) { return r.downloaded == QStringLiteral("0.5MB"); }));
    EXPECT_DOUBLE_EQ(reports.last().fraction, 0.0);
    EXPECT_EQ(reports.last().downloaded, QStringLiteral("0.5MB"));
    EXPECT_EQ(reports.last().total, QStringLiteral("12.5MB"));
    // Without a length the end of the connection is the end of the file, which is then checked.
    server.closeConnection();
    const AppUpdateResult result = QCoro::waitFor(std::move(download));
    EXPECT_EQ(
        result.message(),
        QStringLiteral(
            "The downloaded installer does not match the release's SHA-256 digest, so it was not started."));
}

// The head announces 1000 bytes and 13 arrive, so the closed connection is an error here, unlike
// in a download of unknown length, where it marks the end of the file.
TEST_F(AppUpdateStalledDownloadTest, ConnectionLostBeforeTheEndIsAFailedDownload) {
    QCoro::Task<AppUpdateResult> download = start(R"({"id": "7", "sha256": "00"})");
    ASSERT_TRUE(server.waitForRequest());
    server.sendHead(200, 1000);
    ASSERT_TRUE(deliver("only a little"));
    server.closeConnection();
    const AppUpdateResult result = QCoro::waitFor(std::move(download));
    EXPECT_TRUE(result.message().startsWith(QStringLiteral("Download failed: ")))
        << result.message().toStdString();
    EXPECT_FALSE(result.filePath().has_value());
    EXPECT_TRUE(launcher.opened().isEmpty());
}

// The first address is allowed, so the rule for addresses has to be applied again to the target of
// the redirect. The refusal comes before any progress is reported.
TEST_F(AppUpdateStalledDownloadTest, RedirectToPlainHttpElsewhereIsRefused) {
    QCoro::Task<AppUpdateResult> download = start(R"({"id": "7", "sha256": "00"})");
    ASSERT_TRUE(server.waitForRequest());
    server.redirect("http://downloads.example.test/setup.exe");
    const AppUpdateResult result = QCoro::waitFor(std::move(download));
    EXPECT_EQ(result.message(),
              QStringLiteral("Refusing to download the installer from "
                             "\"http://downloads.example.test/setup.exe\": updates must come over "
                             "https (plain http only from this computer)."));
    EXPECT_TRUE(reports.isEmpty());
}

// An installer larger than any may be is refused: one announced so before a byte is written, an endless
// one as it passes the limit, and what it wrote is removed so the disk is not left full.
TEST_F(AppUpdateStalledDownloadTest, OversizedOrEndlessInstallerIsRefusedAtTheLimit) {
    const QByteArray mebibyte(1024 * 1024, 'e');
    const qint64 limit = AppUpdateService::installerSizeLimit;
    struct Case {
        const char* label;
        QByteArray head;
        QString message;
        // The upper bound for what the server may have sent by the end. It lies 64 MiB above what
        // the download should take, because bytes already handed to the connection count as sent
        // even if the client never reads them.
        qint64 mostSent;
    };
    const Case cases[] = {
        {"announced larger than the limit",
         "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(600LL << 20) + "\r\n\r\n",
         QStringLiteral(
             "Download failed: the update server announces an installer of 600.0 MB, more than the "
             "512.0 MB an installer may have."),
         64LL << 20},
        {"endless, without a length", "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n\r\n",
         QStringLiteral("Download failed: the installer passed 512.0 MB, more than an installer may have."),
         limit + (64LL << 20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new server for each round, so its count of sent bytes starts afresh and the update
        // address has to be set again.
        StreamingHttpServer endless(c.head, mebibyte, std::nullopt);
        useUpdateServer(endless.baseUrl() + QStringLiteral("/api/v1"));

        const AppUpdateResult result =
            QCoro::waitFor(start(R"({"id": "7", "version_code": 104, "sha256": "00"})"));

        EXPECT_EQ(result.message(), c.message);
        EXPECT_LT(endless.bytesSent(), c.mostSent);
        // Holds both when the folder was never created, as nothing was written, and when a partial
        // file was written and then removed.
        EXPECT_TRUE(QDir(folders.applicationSupport() + QStringLiteral("/updates")).isEmpty());
        EXPECT_TRUE(launcher.opened().isEmpty());
        EXPECT_FALSE(preferences.contains(AppUpdateService::installedVersionCodeKey));
    }
}
