/*
 * Checks the update service in two ways. Its static rules on versions, download addresses and file
 * names run over tables of inputs and expected results, while its coroutine check runs against
 * small local HTTP servers. The fixture supplies the preferences, the program's own version and
 * the clock, and a test has to set these before it calls the service, because the service is one
 * shared instance that reads them during the call. A check is started first, then the server is
 * awaited and answers, and only then is the result collected.
 */
#include "core/models/app_update_model.h"
#include "core/services/app_update_service.h"
#include "support/peak_memory.h"
#include "support/streaming_http_server.h"
#include "support/trickle_http_server.h"
#include "support/update_fixture.h"

#include <QCoroTask>
#include <QJsonDocument>
#include <QUrl>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {
// Text that does not parse gives a null document, whose object() is empty, so a typing error in a
// table row would behave like a release of {}.
AppUpdateModel release(const char* json) {
    return AppUpdateModel::fromJson(QJsonDocument::fromJson(QByteArray(json)).object());
}

class AppUpdateServiceTest : public UpdateFixture {
protected:
    // This is the process-wide instance, so what differs between tests has to come from the
    // fixture's preferences, version and timers.
    AppUpdateService& service = AppUpdateService::instance();

    // Runs one check against the scripted server, which answers with `status` and `body`.
    AppUpdateModel checkAnswered(int status, const QByteArray& body) {
        TrickleHttpServer server;
        // The path prefix belongs to the base URL, which is why the request line expected further
        // down starts with /api/v1.
        useUpdateServer(server.baseUrl() + QStringLiteral("/api/v1"));
        // The task starts running at this call and suspends once it waits for the network, so the
        // request goes out before anything awaits the result.
        QCoro::Task<AppUpdateModel> check = service.checkForUpdate();
        EXPECT_TRUE(server.waitForRequest());
        // The head is copied here because the server is a local and is gone when this method
        // returns.
        lastRequestHead = server.requestHead();
        server.answer(status, body);
        // waitFor runs the event loop until the coroutine ends, which lets the client read the
        // answer just written.
        return QCoro::waitFor(std::move(check));
    }

    // Holds the request line and headers of the latest checkAnswered call; the next call
    // overwrites them.
    QByteArray lastRequestHead;
};
} // namespace

TEST_F(AppUpdateServiceTest, CompareVersionStrings) {
    struct Case {
        const char* a;
        const char* b;
        int order;
    };
    // Parts compare as numbers, so 2 is below 10, and missing or empty parts count as 0, so 1..2
    // equals 1.0.2. Characters other than digits drop out of a part: 3-rc2 becomes 32, which makes
    // 1.0.3-rc2 equal to 1.0.32 and higher than 1.0.31.
    const Case cases[] = {
        {"1.0.4", "1.0.3", 1},      {"1.0.3", "1.0.4", -1}, {"1.2", "1.2.0", 0},
        {"1.2.0.0", "1.2", 0},      {"v1.10", "1.9", 1},    {"1.0.3-rc2", "1.0.32", 0},
        {"1.0.3-rc2", "1.0.31", 1}, {"2", "10", -1},        {"", "0.0", 0},
        {"1..2", "1.0.2", 0},       {"abc", "0", 0},        {"0.0.0", "", 0},
        {"0.0.1", "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(AppUpdateService::compareVersionStrings(QString::fromUtf8(c.a), QString::fromUtf8(c.b)),
                  c.order);
    }
}

TEST_F(AppUpdateServiceTest, ReleaseNewer) {
    struct Case {
        const char* release;
        qint64 code;
        const char* name;
        bool newer;
    };
    // With equal codes, or with a release that has no code, the names decide: 103 against 103
    // falls through to 1.0.4 against 1.0.3. A release carrying only a code still counts as newer
    // when the installation has neither code nor name, and an empty release is not newer.
    const Case cases[] = {
        {R"({"version_name": "1.0.4", "version_code": 103})", 103, "1.0.3", true},
        // Both codes known and different: the codes decide, the names are not looked at.
        {R"({"version_name": "1.0.4", "version_code": 102})", 103, "1.0.3", false},
        {R"({"version_name": "1.0.2", "version_code": 104})", 103, "1.0.3", true},
        {R"({"version_name": "1.0.3"})", 103, "1.0.3", false},
        {R"({"version_name": "1.0.4"})", 103, "1.0.3", true},
        {R"({"version_code": 104})", 103, "", true},
        {R"({"version_code": 5})", 0, "", true},
        {R"({})", 103, "1.0.3", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.release);
        EXPECT_EQ(AppUpdateService::isReleaseNewer(release(c.release), c.code, QString::fromUtf8(c.name)),
                  c.newer);
    }
}

TEST_F(AppUpdateServiceTest, CurrentVersionReconcilesWithTheInstalledRecord) {
    struct Case {
        const char* label;
        const char* ownName;
        const char* ownBuild;
        bool unreadable;
        // An empty optional means the preference is not written at all, which is a different start
        // from a stored 0 or an empty name.
        std::optional<qint64> storedCode;
        std::optional<QString> storedName;
        const char* build;
        qint64 code;
        const char* name;
        qint64 codeAfter;
    };
    // The higher of the program's code and the recorded code wins, so 103 over a recorded 101
    // rewrites the record, while a recorded 110 is reported instead of 103. Without a positive
    // code the names are compared the same way. A build that is not a number keeps its text but
    // gets code 1, and an unreadable version falls back to 1.0.0 with build 1.
    const Case cases[] = {
        {"first run records the program", "1.0.3", "103", false, {}, {}, "103", 103, "1.0.3", 103},
        {"newer program passes the record", "1.0.3", "103", false, 101, QStringLiteral("1.0.1"), "103", 103,
         "1.0.3", 103},
        {"recorded release reported as running", "1.0.3", "103", false, 110, QStringLiteral("1.1.0"), "110",
         110, "1.1.0", 110},
        {"recorded code without a name", "1.0.3", "103", false, 110, {}, "110", 110, "1.0.3", 110},
        {"build number not a number", "1.0.3", "abc", false, {}, {}, "abc", 1, "1.0.3", 1},
        {"empty version", "", "", false, {}, {}, "1", 1, "1.0.0", 1},
        {"unreadable version", "9.9.9", "999", true, {}, {}, "1", 1, "1.0.0", 1},
        {"no positive code, newer recorded name",
         "1.0.3",
         "0",
         false,
         {},
         QStringLiteral("1.2.0"),
         "0",
         0,
         "1.2.0",
         0},
        {"no positive code, older recorded name",
         "1.0.3",
         "0",
         false,
         {},
         QStringLiteral("1.0.1"),
         "0",
         0,
         "1.0.3",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The call under test writes the record itself, so a code left by the previous row, such
        // as the 103 of the first one, would be reconciled with this row's version.
        for (const QString& key : preferences.keys())
            preferences.remove(key);
        appVersion.set(QString::fromUtf8(c.ownName), QString::fromUtf8(c.ownBuild));
        // Set on each row, because a failure switched on for one row would otherwise last into the
        // next.
        appVersion.setFailing(c.unreadable);
        if (c.storedCode)
            preferences.setInt(AppUpdateService::installedVersionCodeKey, *c.storedCode);
        if (c.storedName)
            preferences.setString(AppUpdateService::installedVersionNameKey, *c.storedName);

        const AppVersionInfo info = service.getCurrentVersionInfo();
        EXPECT_EQ(info.buildNumber, QString::fromUtf8(c.build));
        EXPECT_EQ(info.versionCode, c.code);
        EXPECT_EQ(info.versionName, QString::fromUtf8(c.name));
        // value_or(0) makes a missing record and a stored 0 look alike, so the rows without a
        // positive code accept either.
        EXPECT_EQ(preferences.getInt(AppUpdateService::installedVersionCodeKey).value_or(0), c.codeAfter);
    }
}

TEST_F(AppUpdateServiceTest, BaseUrlFromThePreferenceElseTheBuiltInServer) {
    EXPECT_TRUE(
        service.getUpdateBaseUrl().endsWith(QStringLiteral("/superadmin/superadminapi/public/api/v1")));
    EXPECT_TRUE(service.getUpdateBaseUrl().startsWith(QStringLiteral("https://")));
    // The checks above ran with no address set, so the order matters: from here on the preference
    // replaces the built-in address.
    useUpdateServer(QStringLiteral("https://ota.example.test/api/v1"));
    EXPECT_EQ(service.getUpdateBaseUrl(), QStringLiteral("https://ota.example.test/api/v1"));
}

TEST_F(AppUpdateServiceTest, DownloadUrlRules) {
    struct Case {
        const char* label;
        const char* base;
        const char* release;
        const char* url;
    };
    // A release id takes precedence over download_url and is percent-encoded, so its slash and
    // question mark cannot start a new path segment or query. A relative path replaces the /api/v1
    // ending of the base but keeps what precedes it, here /p. A loopback address is moved onto a
    // remote server and loses its port and query, but stays as it is when the base is itself
    // loopback.
    const Case cases[] = {
        {"release id", "https://ota.test/api/v1", R"({"id": 42, "download_url": "https://cdn.test/x.exe"})",
         "https://ota.test/api/v1/releases/42/download"},
        {"release id cannot leave its path", "https://ota.test/api/v1", R"({"id": "../admin?x"})",
         "https://ota.test/api/v1/releases/..%2Fadmin%3Fx/download"},
        {"path with slash", "https://ota.test/p/api/v1/", R"({"download_url": "/files/setup.exe"})",
         "https://ota.test/p/files/setup.exe"},
        {"path without slash", "https://ota.test/p/api/v1", R"({"download_url": "files/setup.exe"})",
         "https://ota.test/p/files/setup.exe"},
        {"developer machine moved onto the server", "https://ota.test/p/api/v1",
         R"({"download_url": "http://127.0.0.1:8000/files/setup.exe?token=1"})",
         "https://ota.test/p/files/setup.exe"},
        {"localhost moved onto the server", "https://ota.test/api/v1",
         R"({"download_url": "http://localhost/files/a.exe"})", "https://ota.test/files/a.exe"},
        {"loopback kept for a loopback server", "http://localhost:9000/api/v1",
         R"({"download_url": "http://127.0.0.1:8000/files/setup.exe?token=1"})",
         "http://127.0.0.1:8000/files/setup.exe?token=1"},
        {"other absolute URL unchanged", "https://ota.test/api/v1",
         R"({"download_url": "https://cdn.test/x.exe?v=2"})", "https://cdn.test/x.exe?v=2"},
        {"nothing to fetch", "https://ota.test/api/v1", R"({})", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(AppUpdateService::downloadUrlFor(release(c.release), QString::fromUtf8(c.base)),
                  QString::fromUtf8(c.url));
    }
}

TEST_F(AppUpdateServiceTest, InstallerFileNameStaysInTheTemporaryFolder) {
    struct Case {
        const char* release;
        const char* name;
    };
    // Each character other than ASCII letters, digits, dot, hyphen and underscore becomes one
    // underscore. In the row with ä, the first of the two underscores replaces the letter and the
    // second belongs to _b0. A missing extension gives exe and a missing code gives 0.
    const Case cases[] = {
        {R"({"version_name": "1.0.4", "version_code": 104, "file_extension": "msi"})",
         "retailer_erp_v1.0.4_b104.msi"},
        {R"({"version_name": "1.0.4", "version_code": 104})", "retailer_erp_v1.0.4_b104.exe"},
        {R"({"version_name": "../1:0\\4 beta", "version_code": 7, "file_extension": "e/x e"})",
         "retailer_erp_v.._1_0_4_beta_b7.e_x_e"},
        {R"({"version_name": "1.0-rc_1", "version_code": 0})", "retailer_erp_v1.0-rc_1_b0.exe"},
        {R"({"version_name": "1.0.ä"})", "retailer_erp_v1.0.__b0.exe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.release);
        EXPECT_EQ(AppUpdateService::installerFileName(release(c.release)), QString::fromUtf8(c.name));
    }
}

TEST_F(AppUpdateServiceTest, CheckSendsTheRunningVersionAndReadsTheOffer) {
    // The id arrives as a string here, while the download table also uses a number; releaseId
    // gives text.
    const AppUpdateModel offered = checkAnswered(200, R"({"updateAvailable": true, "message": "Update ready",
                 "latestVersion": {"id": "9", "version_name": "1.0.4", "version_code": 104, "platform": "windows"}})");
    EXPECT_TRUE(offered.updateAvailable());
    EXPECT_EQ(offered.message(), QStringLiteral("Update ready"));
    EXPECT_EQ(offered.releaseId(), QStringLiteral("9"));

    const QByteArray requestLine = lastRequestHead.left(lastRequestHead.indexOf("\r\n"));
    // The whole line is compared, so the order of the query parameters counts too.
    EXPECT_EQ(requestLine,
              QByteArrayLiteral("GET /api/v1/releases/check-update?product=dezedo-dod-eva&platform=windows&"
                                "version_code=103&build_number=103&channel=stable HTTP/1.1"));
    EXPECT_TRUE(lastRequestHead.contains("Accept: application/json"));
    EXPECT_FALSE(lastRequestHead.toLower().contains("authorization"));

    // A recorded installed release is what the check reports as running.
    preferences.setInt(AppUpdateService::installedVersionCodeKey, 110);
    checkAnswered(200, R"({"updateAvailable": false})");
    EXPECT_TRUE(lastRequestHead.contains("version_code=110&build_number=110"));
}

TEST_F(AppUpdateServiceTest, CheckDecidesWhatIsOffered) {
    struct Case {
        const char* label;
        int status;
        const char* body;
        bool offered;
        const char* message;
    };
    // The platform is checked as well as the version: code 200 is higher than 103 and is still
    // refused for android. Texts for refused offers come from the service, so "Server text" is
    // replaced, whereas an accepted offer keeps the server's own message.
    const Case cases[] = {
        {"equal codes, higher name", 200,
         R"({"updateAvailable": true, "isMandatory": true, "message": "m", "version_name": "1.0.4", "version_code": 103,
             "platform": "windows"})",
         true, "m"},
        {"lower code despite higher name", 200,
         R"({"updateAvailable": true, "isMandatory": true, "version_name": "1.0.4", "version_code": 102})",
         false, "You are already running the latest build (1.0.3 - Build 103)."},
        {"same name, no code", 200, R"({"updateAvailable": true, "version_name": "1.0.3"})", false,
         "You are already running the latest build (1.0.3 - Build 103)."},
        {"other platform", 200, R"({"updateAvailable": true, "platform": "android", "version_code": 200})",
         false, "A newer release exists, but it is not built for this device (windows)."},
        {"nothing offered", 200, R"({"updateAvailable": false, "message": "Server text"})", false,
         "Application is up to date."},
        {"not found", 404, R"({"message": "no"})", false, "Server returned status 404"},
        {"server error", 503, "", false, "Server returned status 503"},
        {"not an object", 200, "[1, 2]", false,
         "Could not connect to update server: the answer is not a JSON object"},
        {"wrong kind", 200, R"({"updateAvailable": "yes"})", false,
         "Could not connect to update server: The update server's \"updateAvailable\" is not a truth value."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const AppUpdateModel result = checkAnswered(c.status, QByteArray(c.body));
        EXPECT_EQ(result.updateAvailable(), c.offered);
        // A refused offer must also lose its mandatory flag, as the lower code row shows.
        // Comparing with `offered` works because the accepted row sets isMandatory; a new accepted
        // row has to set it too.
        EXPECT_EQ(result.isMandatory(), c.offered);
        EXPECT_EQ(result.message(), QString::fromUtf8(c.message));
    }
}

TEST_F(AppUpdateServiceTest, CheckGivesUpAfterTenSecondsWithoutAnAnswer) {
    TrickleHttpServer server;
    useUpdateServer(server.baseUrl());
    QCoro::Task<AppUpdateModel> check = service.checkForUpdate();
    // The clock may move only once the request has arrived, when the check is really waiting for
    // an answer.
    ASSERT_TRUE(server.waitForRequest());
    // Stops one millisecond short of the limit, so that the step of 1 ms below pins the limit
    // exactly.
    timers.advanceMs(AppUpdateService::checkTimeLimitSeconds * 1000 - 1);
    QCoreApplication::processEvents();
    EXPECT_FALSE(check.isReady());
    timers.advanceMs(1);
    const AppUpdateModel result = QCoro::waitFor(std::move(check));
    EXPECT_FALSE(result.updateAvailable());
    EXPECT_TRUE(result.message().startsWith(QStringLiteral("Could not connect to update server: ")))
        << result.message().toStdString();
}

TEST_F(AppUpdateServiceTest, CheckWithoutAServerSaysItCouldNotConnect) {
    quint16 closedPort = 0;
    {
        // The server lives only in this block. Its port was just in use and is free again
        // afterwards, so nothing listens there when the check connects.
        TrickleHttpServer gone;
        closedPort = QUrl(gone.baseUrl()).port();
    }
    useUpdateServer(QStringLiteral("http://127.0.0.1:%1").arg(closedPort));
    const AppUpdateModel result = QCoro::waitFor(service.checkForUpdate());
    EXPECT_TRUE(result.message().startsWith(QStringLiteral("Could not connect to update server: ")));
    EXPECT_EQ(result.versionCode(), 0);
}

// The check holds its answer whole, so an answer past the cloud's limit ends the check as it passes
// it, whether its length is stated or not, without the time limit and without the body held whole.
TEST_F(AppUpdateServiceTest, CheckRefusesAnAnswerPastTheLimit) {
    // Blanks are whitespace in JSON, so the body holds nothing to parse and only its size matters.
    const QByteArray mebibyte(1024 * 1024, ' ');
    constexpr qint64 mebibytes = 256;
    struct Case {
        const char* label;
        QByteArray head;
        QByteArray piece;
    };
    // Both rows describe the same 256 MiB. The first states 256 << 20 = 268435456 bytes up front;
    // the second sends chunks whose size line is hexadecimal, 100000 being 1048576 bytes, so the
    // total shows only as it arrives.
    const Case cases[] = {
        {"stated length",
         "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
             QByteArray::number(mebibytes << 20) + "\r\n\r\n",
         mebibyte},
        {"chunks", "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n",
         "100000\r\n" + mebibyte + "\r\n"},
    };
    // The result tells whether the peak can be measured here; where it cannot, the memory check is
    // skipped and the message is still checked.
    const bool peakKnown = PeakMemory::reset();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        StreamingHttpServer server(c.head, c.piece, mebibytes);
        useUpdateServer(server.baseUrl());
        PeakMemory::reset();
        // Taken after the server and its piece exist, so their memory is not counted against the
        // check.
        const qint64 before = PeakMemory::currentBytes();

        const AppUpdateModel result = QCoro::waitFor(service.checkForUpdate());

        EXPECT_FALSE(result.updateAvailable());
        EXPECT_EQ(result.message(),
                  QStringLiteral("Could not connect to update server: the answer is larger than 64 MB"));
        // Far less than the 256 MiB of the body: at most what the limit lets in, never the whole of it.
        if (peakKnown) {
            // 200 MiB lies between the 64 MB limit and the 256 MiB body, leaving room for buffers
            // while still failing if the body were kept whole.
            EXPECT_LT(PeakMemory::peakBytes() - before, 200LL << 20);
        }
    }
}
