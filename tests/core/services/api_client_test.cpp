/*
 * Checks the HTTP client from the outside: requests go to small local servers, and the tests look
 * at what was sent, at the response or ApiError that comes back, and at the stored sign-in. The
 * fixture points the client at a scripted server; tests that control when, in what pieces or in
 * what size an answer arrives set the base URL to a server of their own. Requests expected to fail
 * go through awaitFailure, where an empty result means that an answer came. The last test checks
 * by itself the rule for which URLs may be used.
 */
#include "account_fixture.h"
#include "build_config.h"
#include "core/platform/platform.h"
#include "core/services/api_client.h"
#include "core/services/api_error.h"
#include "core/services/auth_service.h"
#include "core/services/http_exchange.h"
#include "core/services/secure_storage_service.h"
#include "core/services/session_service.h"
#include "core/services/transport_security.h"
#include "scripted_http_server.h"
#include "support/fake_timer_service.h"
#include "support/peak_memory.h"
#include "support/streaming_http_server.h"
#include "support/trickle_http_server.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

namespace {
// Names are lower-cased because HTTP ignores their case, and keep the order of the request so that
// positions can be compared.
QList<QByteArray> headerNames(const ScriptedHttpServer::Request& request) {
    QList<QByteArray> names;
    for (const auto& [name, value] : request.headers)
        names.append(name.toLower());
    return names;
}

// Returns the first match. A missing header and an empty one both give an empty array, so absence
// has to be checked through headerNames.
QByteArray headerValue(const ScriptedHttpServer::Request& request, const QByteArray& name) {
    for (const auto& [key, value] : request.headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}
} // namespace

class ApiClientTest : public AccountFixture {
protected:
    void SetUp() override {
        AccountFixture::SetUp();
        // Replaces the devcloud URL that AccountFixture::SetUp has just set, so it has to come
        // after that call.
        useBaseUrl(server.baseUrl());
    }

    // Fills the three places that signedInDataPresent looks at: the token, the active session and
    // the user data.
    void signIn() {
        client.saveToken(QStringLiteral("tok-123"));
        SessionService::instance().saveActiveSession(UserSession::fromLoginPayload(
            QStringLiteral("tok-123"), QJsonObject{{"id", 1}, {"business_id", 2}}));
        SecureStorageService::instance().setSecureJson(QStringLiteral("retailer_user_data"),
                                                       QJsonObject{{"id", 1}});
    }
    // True while even one of the three entries is left, so only a false result says something
    // about all of them.
    bool signedInDataPresent() const {
        return preferences.contains(ApiClient::tokenKey) ||
               preferences.contains(SessionService::activeSessionKey) ||
               preferences.contains(QStringLiteral("retailer_user_data"));
    }

    ApiClient& client = ApiClient::instance();
    ScriptedHttpServer server;
};

TEST_F(ApiClientTest, SendsJsonHeadersAndTheBearerTokenOnlyWhenOneIsStored) {
    server.setReply({200, "application/json", R"({"status":"success"})"});
    await(client.get(QStringLiteral("/a")));
    // An empty token counts as none: this second request must go out without an Authorization
    // header, like the first one, made before a token was saved.
    client.saveToken(QString());
    await(client.get(QStringLiteral("/b")));
    client.saveToken(QStringLiteral("tok-123"));
    await(client.get(QStringLiteral("/c")));
    ASSERT_EQ(server.requests().size(), 3);

    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(headerValue(server.requests()[i], "Content-Type"), "application/json");
        EXPECT_EQ(headerValue(server.requests()[i], "Accept"), "application/json");
        EXPECT_FALSE(headerNames(server.requests()[i]).contains("authorization"));
    }
    const ScriptedHttpServer::Request& withToken = server.requests()[2];
    EXPECT_EQ(headerValue(withToken, "Authorization"), "Bearer tok-123");
    const QList<QByteArray> names = headerNames(withToken);
    EXPECT_LT(names.indexOf("content-type"), names.indexOf("accept"));
    EXPECT_LT(names.indexOf("accept"), names.indexOf("authorization"));
}

TEST_F(ApiClientTest, SendsBodiesAsJsonTextInTheGivenOrder) {
    server.setReply({200, "application/json", "{}"});
    await(client.post(QStringLiteral("/auth/logout")));
    // A QJsonObject would sort its keys and put "alpha" first; the list of pairs has to keep
    // "zeta" in front. The rupee sign is expected as UTF-8 bytes, not as an escape.
    await(client.post(QStringLiteral("/x"), ApiBody(OrderedJsonWriter::Pairs{{"zeta", 1}, {"alpha", "₹"}})));
    await(client.put(QStringLiteral("/y"), ApiBody(QJsonObject{{"b", true}})));
    await(client.get(QStringLiteral("/sync/pull?from_cursor=7")));
    ASSERT_EQ(server.requests().size(), 4);
    const auto& r = server.requests();
    EXPECT_EQ(r[0].method, "POST");
    // A POST without a body sends no bytes at all, not an empty JSON object.
    EXPECT_EQ(r[0].body, QByteArray());
    EXPECT_EQ(r[1].body, QString(R"({"zeta":1,"alpha":"₹"})").toUtf8());
    EXPECT_EQ(r[2].method, "PUT");
    EXPECT_EQ(r[2].body, R"({"b":true})");
    EXPECT_EQ(r[3].method, "GET");
    EXPECT_EQ(r[3].target, "/sync/pull?from_cursor=7");
}

TEST_F(ApiClientTest, JoinsBaseUrlAndPathAsTheyStand) {
    // The base ends in a slash and the path starts with one. Both stay, which gives
    // "/api/v1//partners", and "%20" is neither decoded nor encoded a second time.
    useBaseUrl(server.baseUrl() + QStringLiteral("/api/v1/"));
    await(client.get(QStringLiteral("/partners/search?query=a%20b")));
    ASSERT_TRUE(server.waitForRequests(1));
    EXPECT_EQ(server.requests()[0].target, "/api/v1//partners/search?query=a%20b");

    // With the preference gone, the client falls back to the build's host and a fixed path.
    preferences.remove(ApiClient::baseUrlKey);
    EXPECT_EQ(client.getBaseUrl(),
              QString::fromUtf8(BuildConfig::apiHost) + QStringLiteral("/voderovevir/public/api/v1"));
}

TEST_F(ApiClientTest, RefusesBaseUrlsThatWouldExposeTheToken) {
    client.saveToken(QStringLiteral("tok-123"));
    for (const QString& base :
         {QStringLiteral("http://shop-cloud.example"), QStringLiteral("http://192.168.1.20:8000/api"),
          QStringLiteral("ftp://127.0.0.1/x"), QStringLiteral("not a url"), QString(),
          // A name is never taken for this computer, whatever it resolves to.
          server.baseUrl().replace(QStringLiteral("127.0.0.1"), QStringLiteral("localhost")),
          server.baseUrl().replace(QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.1.nip.io"))}) {
        useBaseUrl(base);
        const std::optional<ApiError> failure = awaitFailure(client.post(QStringLiteral("/auth/login")));
        ASSERT_TRUE(failure) << "sent to " << base.toStdString();
        EXPECT_EQ(failure->kind(), ApiError::Kind::Transport);
        EXPECT_TRUE(failure->message().contains(base)) << failure->message().toStdString();
    }
    // The last two bases keep this server's port and change only the host. Had a name been
    // resolved to this computer and let through, its request would show up here.
    EXPECT_TRUE(server.requests().isEmpty());
    // A loopback address over plain http is allowed; that is how the tests reach their servers.
    useBaseUrl(server.baseUrl());
    EXPECT_EQ(await(client.get(QStringLiteral("/ok"))).statusCode(), 200);
    EXPECT_EQ(server.requests().size(), 1);
}

TEST_F(ApiClientTest, A401EndsTheSignInExceptForSignInAndRegistration) {
    struct Case {
        QString path;
        bool endsSignIn;
    };
    // The path is compared without regard to case, so "/AUTH/REGISTER" is exempt too. Only the
    // path counts: "/auth/login" inside a query still ends the sign-in.
    const QList<Case> cases{
        {"/auth/login", false},
        {"/AUTH/REGISTER", false},
        {"/auth/logout", true},
        {"/auth/profile", true},
        {"/auth/password", true},
        {"/sync/push", true},
        {"/sync/pull?from_cursor=0", true},
        {"/partners/search?query=/auth/login", true},
    };
    server.setReply({401, "application/json", R"({"status":"error","message":"Unauthenticated."})"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // Signs in again each round, since a 401 in the round before may have removed everything.
        signIn();
        QSignalSpy unauthorized(&AuthService::instance(), &AuthService::onUnauthorized);
        const ApiResponse response = await(client.post(c.path));
        EXPECT_EQ(response.statusCode(), 401);
        EXPECT_EQ(signedInDataPresent(), !c.endsSignIn);
        EXPECT_EQ(SessionService::instance().getActiveSession().has_value(), !c.endsSignIn);
        // The signal is delivered from the event loop, so its count means nothing until the events
        // have been processed.
        QCoreApplication::processEvents();
        EXPECT_EQ(unauthorized.count(), c.endsSignIn ? 1 : 0);
    }
}

// A 401 answering a request of a sign-in that ended while it was open (the user signed in again, maybe
// to another business) ends nothing: the sign-in made meanwhile is not the one refused.
TEST_F(ApiClientTest, A401ForTheTokenOfAnEndedSignInLeavesTheNewSignInAlone) {
    TrickleHttpServer slow;
    useBaseUrl(slow.baseUrl());
    signIn();
    QSignalSpy unauthorized(&AuthService::instance(), &AuthService::onUnauthorized);
    // The request starts with this call and not when it is awaited, so the server can receive it
    // before the test goes on to change the token.
    QCoro::Task<ApiResponse> request = client.get(QStringLiteral("/sync/pull?from_cursor=0"));
    ASSERT_TRUE(slow.waitForRequest());
    // Only the token changes; the session saved by signIn stays. The 401 then belongs to "tok-123"
    // while "tok-456" is stored, and neither the new token nor the session may be removed.
    client.saveToken(QStringLiteral("tok-456"));
    slow.answer(401, R"({"status":"error","message":"Unauthenticated."})");
    EXPECT_EQ(await(std::move(request)).statusCode(), 401);
    EXPECT_EQ(client.getToken(), QStringLiteral("tok-456"));
    EXPECT_TRUE(SessionService::instance().getActiveSession().has_value());
    QCoreApplication::processEvents();
    EXPECT_EQ(unauthorized.count(), 0);
}

TEST_F(ApiClientTest, TheSignalAfterA401ArrivesFromTheEventLoop) {
    signIn();
    QSignalSpy unauthorized(&AuthService::instance(), &AuthService::onUnauthorized);
    AuthService::instance().handleUnauthorized();
    EXPECT_FALSE(signedInDataPresent());
    // The stored data is gone as soon as the call returns, but the signal is still waiting.
    // Receivers therefore do not run inside the code that noticed the 401.
    EXPECT_EQ(unauthorized.count(), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(unauthorized.count(), 1);
}

TEST_F(ApiClientTest, ErrorStatusesAreAnswersNotFailures) {
    server.setReply({503, "text/html", "<h1>down</h1>"});
    const ApiResponse response = await(client.get(QStringLiteral("/x")));
    EXPECT_EQ(response.statusCode(), 503);
    EXPECT_EQ(response.body(), "<h1>down</h1>");
    EXPECT_EQ(response.header("content-type"), "text/html");
}

TEST_F(ApiClientTest, TheTimeLimitCoversTheWholeAnswer) {
    FakeTimerService timers(clock);
    // The fake timers are in place before the request starts, so its time limit follows advanceMs
    // and not the real clock.
    Platform::setTimers(&timers);
    server.setReply({200, "application/json", {}, true});
    const QString path = QStringLiteral("/sync/pull?from_cursor=abc&limit=500");
    QCoro::Task<ApiResponse> request = client.get(path);
    ASSERT_TRUE(server.waitForRequests(1));
    // One millisecond short of the limit the request must still be open. The next step brings the
    // total to 15000 ms and ends it.
    timers.advanceMs(14999);
    QCoreApplication::processEvents();
    EXPECT_FALSE(request.isReady());
    timers.advanceMs(1);
    const std::optional<ApiError> failure = awaitFailure(std::move(request));
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->isTimeout());
    EXPECT_EQ(failure->message(), QStringLiteral("Request to %1 timed out after 15 seconds.").arg(path));
    // Removes the pointer to the local timers before they go out of scope.
    Platform::setTimers(nullptr);
}

// The real timer: the limit is told to the user as 15 seconds, so it must not end a request sooner.
TEST_F(ApiClientTest, TheTimeLimitFiresAtFifteenSecondsNotBefore) {
    server.setReply({200, "application/json", {}, true});
    QElapsedTimer elapsed;
    elapsed.start();
    const std::optional<ApiError> failure = awaitFailure(client.get(QStringLiteral("/slow")));
    const qint64 waited = elapsed.elapsed();
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->isTimeout());
    // Qt's coarse timers may fire up to 5 percent early, which would be 750 ms here. The exact
    // lower bound rules that out, while the upper one leaves a second for delays.
    EXPECT_GE(waited, 15000);
    EXPECT_LT(waited, 16000);
}

// One attempt per request: a connection that drops after the request went out fails it, and the
// request is not sent a second time (the server may have carried it out).
TEST_F(ApiClientTest, ADroppedConnectionFailsTheRequestWithoutSendingItAgain) {
    server.setReply({200, "application/json", {}, false, true});
    for (const QByteArray& verb : {QByteArray("POST"), QByteArray("GET")}) {
        const qsizetype before = server.requests().size();
        const std::optional<ApiError> failure = awaitFailure(
            verb == "POST" ? client.post(QStringLiteral("/sync/push"), ApiBody(QJsonObject{{"a", 1}}))
                           : client.get(QStringLiteral("/sync/pull?from_cursor=1")));
        ASSERT_TRUE(failure) << verb.constData();
        EXPECT_EQ(failure->kind(), ApiError::Kind::Transport);
        EXPECT_EQ(failure->message(),
                  QStringLiteral("The connection was closed before the whole answer arrived."));
        // Gives a second attempt time to reach the server, so that the count below would reveal
        // it.
        QTest::qWait(200);
        EXPECT_EQ(server.requests().size(), before + 1) << verb.constData();
    }
}

// Answers of every framing are read whole: by length, in chunks, or up to the end of the connection.
TEST_F(ApiClientTest, AnswersAreReadWholeByLengthInChunksOrToTheEndOfTheConnection) {
    // Each answer must come out as status 201 with the body "abcd". The first has an interim 100
    // answer to skip and bytes beyond its length of 4 to ignore. The second joins two chunks of 2
    // bytes, one of which has an extension after its size. The third gives no length at all.
    const QList<QPair<QByteArray, const char*>> cases{
        {"HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 201 Created\r\nContent-Length: 4\r\n\r\nabcdEXTRA", "length"},
        {"HTTP/1.1 201 Created\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nab\r\n2;x=1\r\ncd\r\n0\r\n\r\n",
         "chunks"},
        {"HTTP/1.1 201 Created\r\nContent-Type: text/plain\r\n\r\nabcd", "to the end"},
    };
    for (const auto& [raw, name] : cases) {
        TrickleHttpServer trickle;
        useBaseUrl(trickle.baseUrl());
        QCoro::Task<ApiResponse> request = client.get(QStringLiteral("/x"));
        ASSERT_TRUE(trickle.waitForRequest()) << name;
        trickle.sendBody(raw);
        // For the answer without a length, this close is what marks the end of the body.
        trickle.closeConnection();
        const ApiResponse response = await(std::move(request));
        EXPECT_EQ(response.statusCode(), 201) << name;
        EXPECT_EQ(response.body(), "abcd") << name;
    }
    // A length that the connection does not deliver is a failure, not a short answer.
    TrickleHttpServer trickle;
    useBaseUrl(trickle.baseUrl());
    QCoro::Task<ApiResponse> request = client.get(QStringLiteral("/x"));
    ASSERT_TRUE(trickle.waitForRequest());
    // Announces 10 bytes, of which only 3 follow before the connection closes.
    trickle.sendHead(200, 10);
    trickle.sendBody("abc");
    trickle.closeConnection();
    EXPECT_TRUE(awaitFailure(std::move(request)));
}

// The 64 KiB limits on the head and on a chunk's size line count the line, not a line end that has
// only partly arrived: at the limit an answer is read whole wherever a read ends in its line end, and
// one byte past it is refused.
TEST_F(ApiClientTest, LineLimitsCountTheLineHoweverTheReadsSplitItsEnd) {
    constexpr qsizetype limit = 64 * 1024;
    const QByteArray chunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    // Fills up with 'p' to exactly the given size, which must not be smaller than the start.
    // "4;pad=" has 6 bytes, so at the limit of 65536 it gets 65530 more.
    const auto padded = [](QByteArray start, qsizetype size) {
        return start + QByteArray(size - start.size(), 'p');
    };
    struct Case {
        const char* label;
        QByteArray line; // a head without its blank line, or a chunk's size line without its end
        QByteArray lineEnd;
        QByteArray before; // what comes before the line
        QByteArray after;  // what follows its end
    };
    QList<Case> cases;
    // The head's end is 4 bytes long, and up to 3 of them can arrive with the first part. At limit
    // - 2 that makes 65534 + 3 = 65537 bytes, over the limit although the head itself is under it,
    // and the answer must still be accepted.
    for (const qsizetype size : {limit - 2, limit - 1, limit, limit + 1})
        cases.append({"head",
                      padded("HTTP/1.1 200 OK\r\nContent-Length: 4\r\nX-Pad: ", size),
                      "\r\n\r\n",
                      {},
                      "abcd"});
    // The padding is a chunk extension, so the chunk's size stays 4. Its line end has 2 bytes, and
    // at the limit the first of them already makes 65537.
    for (const qsizetype size : {limit - 1, limit, limit + 1})
        cases.append({"chunk size line", padded("4;pad=", size), "\r\n", chunked, "abcd\r\n0\r\n\r\n"});
    for (const Case& c : cases) {
        // Cuts the line end at every place inside it: after 1, 2 and 3 bytes for the head, after 1
        // byte for the chunk size line.
        for (qsizetype split = 1; split < c.lineEnd.size(); ++split) {
            SCOPED_TRACE(QStringLiteral("%1 of %2 bytes, a read ending after %3 bytes of its end")
                             .arg(QLatin1String(c.label))
                             .arg(c.line.size())
                             .arg(split)
                             .toStdString());
            TrickleHttpServer trickle;
            useBaseUrl(trickle.baseUrl());
            QCoro::Task<ApiResponse> request = client.get(QStringLiteral("/x"));
            ASSERT_TRUE(trickle.waitForRequest());
            trickle.sendBody(c.before + c.line + c.lineEnd.left(split));
            // Lets the first part be read by itself. Sent back to back, the two parts could arrive
            // in one read and the cut would not be tested.
            QTest::qWait(100);
            trickle.sendBody(c.lineEnd.mid(split) + c.after);
            trickle.closeConnection();
            const std::optional<ApiError> failure = awaitFailure(std::move(request));
            if (c.line.size() <= limit)
                EXPECT_FALSE(failure) << failure->message().toStdString();
            else
                EXPECT_EQ(failure ? failure->message().toStdString() : "an answer",
                          "The server's answer is not valid HTTP.");
        }
    }
}

TEST_F(ApiClientTest, ARefusedConnectionIsATransportFailure) {
    QTcpServer closed;
    // Port 0 lets the system choose a free port. Closing the listener again leaves a port number
    // that nobody listens on.
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 port = closed.serverPort();
    closed.close();
    useBaseUrl(QStringLiteral("http://127.0.0.1:%1").arg(port));
    const std::optional<ApiError> failure = awaitFailure(client.get(QStringLiteral("/x")));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), ApiError::Kind::Transport);
    EXPECT_FALSE(failure->message().isEmpty());
}

// A hostile or broken server cannot hold the window's thread or fill the memory: every answer below
// ends with its error well within the time limit, and without the body ever being held whole.
TEST_F(ApiClientTest, OversizedAndMalformedAnswersEndPromptlyWithAnErrorAndBoundedMemory) {
    const QByteArray chunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    const QByteArray mebibyte(1024 * 1024, 'x');
    // Chunk sizes are hexadecimal: 100000 is 1048576 bytes, exactly the mebibyte that follows.
    const QByteArray chunkOfMebibyte = "100000\r\n" + mebibyte + "\r\n";
    constexpr qint64 hugeMebibytes = 256;
    const QString tooLarge =
        QStringLiteral("The server's answer is larger than 64 MB, more than this program accepts.");
    const QString malformed = QStringLiteral("The server's answer is not valid HTTP.");
    // The head is sent once and the piece is then repeated count times, so a body of 256 MiB needs
    // only one mebibyte of test data.
    struct Case {
        const char* label;
        QByteArray head;
        QByteArray piece;
        qint64 count;
        QString error;
    };
    // A size of 7fffffffffffffff is the largest signed 64-bit number, so adding to it would
    // overflow. With nothing after it, the refusal has to come from the size line alone. Twenty f
    // digits need 80 bits and must still be reported as too large, not as malformed. The endless
    // line and head send 1024 pieces of about 4 KiB, some 4 MiB, far past the 64 KiB limit.
    const Case cases[] = {
        {"chunk size 7fffffffffffffff and nothing after it",
         chunked + "7fffffffffffffff\r\n",
         {},
         0,
         tooLarge},
        {"chunk size 7fffffffffffffff with 64 bytes after it", chunked + "7fffffffffffffff\r\n",
         QByteArray(64, 'a'), 1, tooLarge},
        {"chunk size beyond 64 bits", chunked + "ffffffffffffffffffff\r\n", QByteArray(64, 'a'), 1, tooLarge},
        {"256 MiB by Content-Length",
         "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(hugeMebibytes << 20) + "\r\n\r\n",
         mebibyte, hugeMebibytes, tooLarge},
        {"256 MiB in chunks", chunked, chunkOfMebibyte, hugeMebibytes, tooLarge},
        {"256 MiB to the end of the connection", "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\n",
         mebibyte, hugeMebibytes, tooLarge},
        {"a chunk size line without end", chunked, QByteArray(4096, 'f'), 1024, malformed},
        {"a head without end", "HTTP/1.1 200 OK\r\n", "X-Pad: " + QByteArray(4096, 'p') + "\r\n", 1024,
         malformed},
        {"chunk data not followed by its line end", chunked, "4\r\nabcdEF\r\n0\r\n\r\n", 1, malformed},
        {"a chunk size that is no number", chunked, "0x10\r\n", 1, malformed},
        {"a negative Content-Length", "HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n", "abc", 1, malformed},
    };
    // Tells whether the peak can be measured here. If not, only the memory check is skipped; time
    // and error are still checked.
    const bool peakKnown = PeakMemory::reset();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        StreamingHttpServer hostile(c.head, c.piece, c.count);
        useBaseUrl(hostile.baseUrl());
        // Starts the peak afresh for each case, so that an earlier case does not count against
        // this one. The current use is taken as the base because the program already holds memory
        // of its own.
        PeakMemory::reset();
        const qint64 before = PeakMemory::currentBytes();
        QElapsedTimer elapsed;
        elapsed.start();

        const std::optional<ApiError> failure =
            awaitFailure(client.get(QStringLiteral("/sync/pull?from_cursor=0")));

        // Well under the 15-second limit, so the request cannot have ended by running into its
        // timeout.
        EXPECT_LT(elapsed.elapsed(), 5000);
        // Far less than the 256 MiB of the body: at most what the limit lets in, never the whole of it.
        if (peakKnown) {
            // 200 MiB leaves room for buffers above the 64 MB that are let in, yet a body of 256
            // MiB held whole would exceed it.
            EXPECT_LT(PeakMemory::peakBytes() - before, 200LL << 20);
        }
        // A request that was answered is compared as "an answer", so the failure report says what
        // happened instead of reading an empty optional.
        EXPECT_EQ(failure ? failure->message().toStdString() : "an answer", c.error.toStdString());
        EXPECT_TRUE(failure && failure->kind() == ApiError::Kind::Transport);
    }
}

// Just under the limit an answer is still read whole.
TEST_F(ApiClientTest, AnAnswerJustUnderTheLimitIsReadWhole) {
    // The body consists of whole pieces of 1024 bytes and a remainder of 'z'. With a maximum that
    // is a multiple of 1024, one byte less leaves a remainder of 1023. The remainder must not be
    // 0, or the check for a final 'z' would have nothing to find.
    const qint64 size = HttpExchange::maxBodyBytes - 1;
    const QByteArray piece(1024, 'y');
    // This local server hides the fixture's member of the same name, so the base URL has to be set
    // again below.
    StreamingHttpServer server("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
                                   QByteArray::number(size) + "\r\n\r\n",
                               piece, size / piece.size(), QByteArray(size % piece.size(), 'z'));
    useBaseUrl(server.baseUrl());
    const ApiResponse response = await(client.get(QStringLiteral("/x")));
    EXPECT_EQ(response.statusCode(), 200);
    EXPECT_EQ(response.body().size(), size);
    EXPECT_TRUE(response.body().endsWith('z'));
}

TEST(TransportSecurityTest, PlainHttpOnlyToLiteralLoopbackAddresses) {
    struct Case {
        const char* url;
        bool allowed;
    };
    // Plain http passes only for a loopback address written as a number: the whole 127 range and
    // the IPv6 one. Names are refused in every spelling, with capitals or a final dot, and so is
    // the address of all zeros. https is allowed for other hosts, but the URL must have a host.
    const Case cases[] = {
        {"https://cloud.example.test/api", true},
        {"http://127.0.0.1:8000/api", true},
        {"http://127.20.30.40/", true},
        {"http://[::1]:9000/", true},
        {"http://localhost:8000/api", false},
        {"http://LocalHost/", false},
        {"http://localhost./", false},
        {"http://192.168.1.20/", false},
        {"http://0.0.0.0:8000/", false},
        {"ftp://127.0.0.1/", false},
        {"https:///nohost", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TransportSecurity::allows(QUrl(QString::fromUtf8(c.url))), c.allowed) << c.url;
}
