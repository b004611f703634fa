/*
 * Runs the sign-in service through registration, sign-in, profile and password changes and
 * sign-out. Some tests use the fixture's running devcloud, which shows what both sides store;
 * others use a scripted server, which gives answers and silences that are hard to provoke
 * otherwise. The service, the API client, the session service and the secure storage are shared
 * instances over the same preferences, so a test can plant or inspect a sign-in through any of
 * them. Because that state outlasts a single call, tests sign out or plant data deliberately
 * before they look at it.
 */
#include "account_fixture.h"
#include "core/database/sql_connection.h"
#include "core/platform/platform.h"
#include "core/providers/settings_provider.h"
#include "core/services/api_client.h"
#include "core/services/auth_service.h"
#include "core/services/secure_storage_service.h"
#include "core/services/session_service.h"
#include "scripted_http_server.h"
#include "support/fake_timer_service.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTcpServer>

namespace {
// The third place where a sign-in leaves data, besides the token and the active session; tests
// write it through the secure storage and look for it in the preferences.
const QString kUserData = QStringLiteral("retailer_user_data");

// Listening on port 0 lets the system choose a free port. The probe closes when the function
// returns, so a connection to the returned address finds no listener.
QString freeLoopbackUrl() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort());
}
} // namespace

class AuthServiceTest : public AccountFixture {
protected:
    AuthService& auth = AuthService::instance();

    // True as soon as one of the three keys is left, so a false result proves that the token, the
    // session and the user data are all gone.
    bool anySignInDataStored() const {
        return preferences.contains(ApiClient::tokenKey) ||
               preferences.contains(SessionService::activeSessionKey) || preferences.contains(kUserData);
    }
    AuthResult login(const QString& email, const QString& secret) { return await(auth.login(email, secret)); }
};

TEST_F(AuthServiceTest, RegistrationAndSignInStoreTheSealedSignIn) {
    // Has to be saved before registering, because the request takes its currency from this
    // setting: "EUR (€)" is split into the code EUR and the symbol €.
    preferences.setString(SettingsProvider::currencyKey, QStringLiteral("EUR (€)"));
    const QString email = uniqueEmail();
    // The fields are filled by position: address, business name, email, person's name, password,
    // phone and registration number. They are all texts, so swapping two of them would still
    // compile.
    RegistrationRequest request{QStringLiteral("12 MG Road"),
                                QStringLiteral("Asha Kirana"),
                                email,
                                QStringLiteral("Asha"),
                                password,
                                QStringLiteral("98450 12345"),
                                QStringLiteral("29AAGCS1234K1Z7")};
    const AuthResult registered = await(auth.registerBusiness(request));
    ASSERT_TRUE(registered.success) << registered.message.value_or(QString()).toStdString();
    ASSERT_TRUE(registered.user);
    const QJsonValue businessId = registered.user->value(QStringLiteral("business_id"));
    // JSON has a single number type, which Qt reports as double; toInteger below reads the whole
    // number back for use as a key.
    EXPECT_TRUE(businessId.isDouble()) << "devcloud assigns integer business ids";

    const QString businessIdText = QString::number(businessId.toInteger());
    EXPECT_TRUE(auth.isAuthenticated());
    // The raw preference is read here, past the secure storage, to see that the token is stored
    // sealed and not as plain text.
    EXPECT_TRUE(preferences.getString(ApiClient::tokenKey)->startsWith(QStringLiteral("tembro_sec_v1:")));
    EXPECT_EQ(SessionService::instance().getActiveBusinessId(), businessIdText);
    EXPECT_EQ(auth.getCurrentUser(), registered.user);
    // The known businesses form one JSON object keyed by the business id as text, hence the
    // conversion of the number above.
    const QJsonObject known = SecureStorageService::instance()
                                  .getSecureJson(SessionService::knownBusinessesKey)
                                  .value_or(QJsonObject());
    EXPECT_EQ(known.value(businessIdText).toObject().value(QStringLiteral("name")).toString(),
              QStringLiteral("Asha Kirana"));

    // What the cloud keeps: the business with the saved currency, and a salted hash instead of the password.
    SqlConnection cloud(QDir(devcloud->dataFolder()).filePath(QStringLiteral("devcloud.db")));
    const RowMap business =
        cloud.query(QStringLiteral("SELECT * FROM businesses WHERE id = ?"), {businessId.toInteger()})
            .value(0);
    EXPECT_EQ(business.value(QStringLiteral("currency_code")).text(), QStringLiteral("EUR"));
    EXPECT_EQ(business.value(QStringLiteral("currency_symbol")).text(), QStringLiteral("€"));
    EXPECT_EQ(business.value(QStringLiteral("registration_no")).text(), QStringLiteral("29AAGCS1234K1Z7"));
    const QString hash =
        cloud.queryValue(QStringLiteral("SELECT password_hash FROM users WHERE email = ?"), {email}).text();
    EXPECT_TRUE(hash.startsWith(QStringLiteral("pbkdf2_sha256$")));
    EXPECT_FALSE(hash.contains(password));

    // Kept before signing out, since logout removes the stored token and the later comparison
    // needs the old one.
    const QString firstToken = *ApiClient::instance().getToken();
    EXPECT_EQ(cloud
                  .queryValue(QStringLiteral("SELECT COUNT(*) FROM access_tokens WHERE token_digest = ?"),
                              {firstToken})
                  .integer(),
              0)
        << "the cloud keeps only a digest of each token";
    await(auth.logout());
    // The address is sent in capitals and must still match the account; the session afterwards
    // holds the address as it was registered.
    const AuthResult signedIn = login(email.toUpper(), password);
    ASSERT_TRUE(signedIn.success) << signedIn.message.value_or(QString()).toStdString();
    EXPECT_EQ(signedIn.message, std::nullopt);
    EXPECT_EQ(signedIn.user->value(QStringLiteral("business_id")), businessId);
    // A new sign-in gets its own token and does not bring back the one that was revoked.
    EXPECT_NE(*ApiClient::instance().getToken(), firstToken);
    EXPECT_EQ(SessionService::instance().getActiveSession()->email(), email);
}

TEST_F(AuthServiceTest, RefusedSignInsAndRegistrationsGiveTheCloudsTexts) {
    const QString email = uniqueEmail();
    ASSERT_TRUE(registerAccount(email).success);
    const QString token = *ApiClient::instance().getToken();

    // A 401 to the sign-in is its answer, not an expired session: the stored sign-in stays.
    QSignalSpy unauthorized(&auth, &AuthService::onUnauthorized);
    const AuthResult wrongPassword = login(email, QStringLiteral("not-the-password"));
    EXPECT_FALSE(wrongPassword.success);
    EXPECT_EQ(wrongPassword.message, QStringLiteral("Invalid email or password."));
    EXPECT_EQ(wrongPassword.user, std::nullopt);
    EXPECT_EQ(ApiClient::instance().getToken(), token);
    // Lets a signal queued on the event loop arrive first; without this, a count of 0 would prove
    // little.
    QCoreApplication::processEvents();
    EXPECT_EQ(unauthorized.count(), 0);

    EXPECT_EQ(login(QString(), QString()).message, QStringLiteral("The given data was invalid."));

    // Several fields are wrong at once, and their texts come back joined by line breaks in one
    // message. The four left-out or bad values checked are business name, name, email and
    // password; the empty address, phone and registration number draw no complaint.
    const AuthResult invalid =
        await(auth.registerBusiness({QString(), QString(), QStringLiteral("nobody"), QString(),
                                     QStringLiteral("short"), QString(), QString()}));
    EXPECT_FALSE(invalid.success);
    EXPECT_EQ(invalid.message,
              QStringLiteral("The business name field is required.\nThe name field is required.\n"
                             "The email must be a valid email address.\n"
                             "The password must be at least 8 characters."));
    EXPECT_EQ(registerAccount(email).message, QStringLiteral("The email has already been taken."));
    // A failed registration must leave the existing sign-in alone, as the failed sign-in did.
    EXPECT_EQ(ApiClient::instance().getToken(), token);
}

TEST_F(AuthServiceTest, ProfileAndPasswordChanges) {
    const QString email = uniqueEmail();
    ASSERT_TRUE(registerAccount(email).success);
    // A copy taken before the change, to tell what the profile update may alter from what it must
    // keep.
    const UserSession before = *SessionService::instance().getActiveSession();

    // Blanks around both values are trimmed, so "  Asha Rao " is stored as "Asha Rao".
    const AuthResult profile =
        await(auth.updateProfile(QStringLiteral("  Asha Rao "), QStringLiteral(" 98450 00000 ")));
    ASSERT_TRUE(profile.success) << profile.message.value_or(QString()).toStdString();
    EXPECT_EQ(profile.message, QStringLiteral("Profile updated."));
    EXPECT_EQ(profile.user->value(QStringLiteral("name")).toString(), QStringLiteral("Asha Rao"));
    const UserSession after = *SessionService::instance().getActiveSession();
    EXPECT_EQ(after.name(), QStringLiteral("Asha Rao"));
    // Only the profile data changes: the session is rewritten with the new name but keeps its
    // token, business and sign-in time, so the user stays signed in.
    EXPECT_EQ(after.token(), before.token());
    EXPECT_EQ(after.businessId(), before.businessId());
    EXPECT_EQ(after.loginTime(), before.loginTime());
    EXPECT_EQ(auth.getCurrentUser()->value(QStringLiteral("phone")).toString(),
              QStringLiteral("98450 00000"));

    // Three blanks trim to nothing, so they are treated as a missing name. The nullopt means that
    // the phone is not part of the change.
    EXPECT_EQ(await(auth.updateProfile(QStringLiteral("   "), std::nullopt)).message,
              QStringLiteral("The name field is required."));

    // This breaks three rules at once, yet only two texts come back: while the new password is too
    // short, its differing confirmation is not mentioned. The next call uses a long enough
    // password to reach that text.
    const AuthResult wrong =
        await(auth.updatePassword(QStringLiteral("nope"), QStringLiteral("abc"), QStringLiteral("abd")));
    EXPECT_FALSE(wrong.success);
    EXPECT_EQ(wrong.message, QStringLiteral("The current password is incorrect.\n"
                                            "The new password must be at least 8 characters."));
    const AuthResult mismatch =
        await(auth.updatePassword(password, QStringLiteral("new-secret-2"), QStringLiteral("new-secret-3")));
    EXPECT_EQ(mismatch.message, QStringLiteral("The new password confirmation does not match."));

    const AuthResult changed =
        await(auth.updatePassword(password, QStringLiteral("new-secret-2"), QStringLiteral("new-secret-2")));
    ASSERT_TRUE(changed.success);
    EXPECT_EQ(changed.message, QStringLiteral("Password changed."));
    EXPECT_EQ(changed.user, std::nullopt);
    // Signing in both ways shows that the change took effect in the cloud, beyond the success
    // message.
    EXPECT_FALSE(login(email, password).success);
    EXPECT_TRUE(login(email, QStringLiteral("new-secret-2")).success);
}

TEST_F(AuthServiceTest, SignOutRevokesTheTokenAndAStaleTokenEndsTheSignIn) {
    ASSERT_TRUE(registerAccount(uniqueEmail()).success);
    // Saved for reuse, because signing out deletes the stored copy.
    const QString token = *ApiClient::instance().getToken();
    await(auth.logout());
    EXPECT_FALSE(anySignInDataStored());
    EXPECT_FALSE(auth.isAuthenticated());
    EXPECT_EQ(auth.getCurrentUser(), std::nullopt);

    // The cloud forgot the token: using it again is a 401, which clears what was stored.
    ApiClient::instance().saveToken(token);
    // Token, session and user data are put back by hand, so that all three keys exist again and
    // their absence after the refused call means something.
    SessionService::instance().saveActiveSession(
        UserSession::fromLoginPayload(token, QJsonObject{{"id", 1}}));
    SecureStorageService::instance().setSecureJson(kUserData, QJsonObject{{"id", 1}});
    QSignalSpy unauthorized(&auth, &AuthService::onUnauthorized);
    // Any call that needs a valid token would do; unlike a refused sign-in, a 401 here means that
    // the session itself has ended.
    const AuthResult result = await(auth.updateProfile(QStringLiteral("Asha"), std::nullopt));
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.message, QStringLiteral("Unauthenticated."));
    EXPECT_FALSE(anySignInDataStored());
    EXPECT_EQ(SessionService::instance().getActiveSession(), std::nullopt);
    QCoreApplication::processEvents();
    // One refused request gives exactly one signal, delivered by the event processing above.
    EXPECT_EQ(unauthorized.count(), 1);
}

TEST_F(AuthServiceTest, UnexpectedAnswersBecomeTexts) {
    ScriptedHttpServer server;
    useBaseUrl(server.baseUrl());
    // The business id sits only in the nested object, with no business_id beside the user's id.
    // The 9 expected below therefore proves that it is read from there and not confused with the
    // user id 4.
    const QByteArray user = R"("user":{"id":4,"business":{"id":9,"name":"Nine"}})";
    struct Case {
        const char* name;
        // The same answer is given to the sign-in and to the registration of a row, so the row
        // states one expected text for each.
        ScriptedHttpServer::Reply reply;
        QString loginMessage; // empty: success
        QString registerMessage;
    };
    // The same text also covers answers that claim success but carry no usable token, not just
    // failed connections.
    const QString unreachable =
        QStringLiteral("Unable to connect to server (%1). Please check network and server status.")
            .arg(server.baseUrl());
    const QList<Case> cases{
        {"404 without JSON",
         {404, "text/html", "<h1>Not Found</h1>"},
         "API endpoint not found (HTTP 404). Please verify your server Base URL.",
         "API endpoint not found (HTTP 404). Please verify your server Base URL."},
        {"502 with HTML",
         {502, "text/html", "<html>Bad Gateway</html>"},
         "Server error (HTTP 502). Please check API logs.",
         "Server error (HTTP 502). Please check API logs."},
        {"500 empty",
         {500, "", ""},
         "Server error (HTTP 500). Please check API logs.",
         "Server error (HTTP 500). Please check API logs."},
        {"403 empty", {403, "", ""}, "Login failed (HTTP 403).", "Registration failed (HTTP 403)."},
        {"200 saying error",
         {200, "application/json", R"({"status":"error","message":"Account locked"})"},
         "Account locked",
         "Account locked"},
        {"error without message",
         {400, "application/json", R"({"status":"error"})"},
         "Login failed",
         "Registration failed"},
        {"success mark without a token",
         {200, "application/json", "{\"success\":true,\"data\":{" + user + "}}"},
         unreachable,
         "Registration failed"},
        {"sign-in answer",
         {200, "application/json", "{\"success\":true,\"data\":{\"access_token\":\"t1\"," + user + "}}"},
         "",
         "Registration failed"},
        {"registration answer with \"token\"",
         {201, "application/json", "{\"status\":\"success\",\"data\":{\"token\":\"t2\"," + user + "}}"},
         "Login failed",
         ""},
        {"registration answer without a token",
         {201, "application/json", "{\"status\":\"success\",\"data\":{" + user + "}}"},
         "Login failed",
         unreachable},
        // A token goes into every request's head, so one that could break the head out is refused.
        {"sign-in token with a line break",
         {200, "application/json",
          "{\"success\":true,\"data\":{\"access_token\":\"t1\\r\\nX-Injected: 1\"," + user + "}}"},
         unreachable,
         "Registration failed"},
        {"registration token with a blank",
         {201, "application/json", "{\"status\":\"success\",\"data\":{\"token\":\"t 2\"," + user + "}}"},
         "Login failed",
         unreachable},
        {"sign-in token beyond ASCII",
         {200, "application/json",
          "{\"success\":true,\"data\":{\"access_token\":\"t\u00e93\"," + user + "}}"},
         unreachable,
         "Registration failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.setReply(c.reply);
        const AuthResult signIn = login(QStringLiteral("a@b.in"), password);
        // Success is derived from the empty text, so a row cannot expect both success and a
        // message.
        EXPECT_EQ(signIn.success, c.loginMessage.isEmpty());
        EXPECT_EQ(signIn.message.value_or(QString()), c.loginMessage);
        const AuthResult registration = registerAccount(QStringLiteral("a@b.in"));
        EXPECT_EQ(registration.success, c.registerMessage.isEmpty());
        EXPECT_EQ(registration.message.value_or(QString()), c.registerMessage);
        if (signIn.success || registration.success) {
            // In the sign-in row the registration that follows fails, and the business 9 must
            // still be active, so a failed registration does not undo a sign-in.
            EXPECT_EQ(SessionService::instance().getActiveBusinessId(), QStringLiteral("9"));
        } else {
            EXPECT_FALSE(ApiClient::instance().getToken().has_value());
        }
        // Clears what a successful row stored; otherwise the next failing row would still find a
        // token.
        await(auth.logout());
    }
}

TEST_F(AuthServiceTest, RequestBodiesLeaveOutWhatWasNotGiven) {
    ScriptedHttpServer server;
    useBaseUrl(server.baseUrl());
    // The answer carries no token, so the registrations do not succeed; this test looks only at
    // what was sent.
    server.setReply({200, "application/json", R"({"status":"success"})"});
    // The empty address, phone and registration number must be missing from the body, not sent as
    // empty texts. No currency was chosen, so the default INR with ₹ goes out.
    await(auth.registerBusiness({QString(), QStringLiteral("Shop"), QStringLiteral("a@b.in"),
                                 QStringLiteral("Asha"), QStringLiteral("pw"), QString(), QString()}));
    await(auth.registerBusiness({QStringLiteral("Road 1"), QStringLiteral("Shop"), QStringLiteral("a@b.in"),
                                 QStringLiteral("Asha"), QStringLiteral("pw"), QStringLiteral("99"),
                                 QStringLiteral("R-1")}));
    // A phone of nullopt is left out of the body, whereas the empty text in the next call is sent,
    // which lets a user erase the number.
    await(auth.updateProfile(QStringLiteral(" Asha "), std::nullopt));
    await(auth.updateProfile(QStringLiteral("Asha"), QString()));
    // Passwords keep their blanks, unlike names, since a blank can be part of a password. The
    // confirmation is sent even though it differs.
    await(auth.updatePassword(QStringLiteral(" a"), QStringLiteral("b "), QStringLiteral("c")));
    await(auth.logout());
    // Stops the test here if a request is missing, because the lambda below indexes the list
    // without a check.
    ASSERT_EQ(server.requests().size(), 6);
    const auto body = [&](int i) { return QString::fromUtf8(server.requests()[i].body); };
    // Bodies are compared as exact text, so the order of the fields matters as well as their
    // values.
    EXPECT_EQ(body(0),
              QStringLiteral(R"({"business_name":"Shop","name":"Asha","email":"a@b.in","password":"pw",)"
                             R"("currency_code":"INR","currency_symbol":"₹"})"));
    EXPECT_EQ(body(1),
              QStringLiteral(R"({"business_name":"Shop","name":"Asha","email":"a@b.in","password":"pw",)"
                             R"("phone":"99","address":"Road 1","registration_no":"R-1",)"
                             R"("currency_code":"INR","currency_symbol":"₹"})"));
    EXPECT_EQ(body(2), QStringLiteral(R"({"name":"Asha"})"));
    EXPECT_EQ(body(3), QStringLiteral(R"({"name":"Asha","phone":""})"));
    EXPECT_EQ(
        body(4),
        QStringLiteral(R"({"current_password":" a","new_password":"b ","new_password_confirmation":"c"})"));
    EXPECT_EQ(server.requests()[5].target, "/auth/logout");
    EXPECT_EQ(body(5), QString());
}

TEST_F(AuthServiceTest, TimeOutsAndUnreachableServers) {
    FakeTimerService timers(clock);
    // The platform holds a pointer to this local, so it has to be taken back before the test
    // returns. Only EXPECT checks stand in between, as a failing ASSERT would return early and
    // skip that step.
    Platform::setTimers(&timers);
    ScriptedHttpServer silent;
    // The last field makes the server accept requests without answering them.
    silent.setReply({200, "", "", true});
    useBaseUrl(silent.baseUrl());
    // The task is already running when it is passed in. The lambda waits until the server has seen
    // one request more than before, and only then moves the clock by the 15 seconds of the limit;
    // moving it earlier could miss a timer that has not started.
    const auto timedOut = [&](auto task, int requestsBefore) {
        EXPECT_TRUE(silent.waitForRequests(requestsBefore + 1));
        timers.advanceSeconds(15);
        return await(std::move(task));
    };
    EXPECT_EQ(timedOut(auth.login(QStringLiteral("a@b.in"), password), 0).message,
              QStringLiteral(
                  "Connection timed out connecting to %1. Please verify the server is running and reachable.")
                  .arg(silent.baseUrl()));
    EXPECT_EQ(timedOut(auth.updateProfile(QStringLiteral("A"), std::nullopt), 1).message,
              QStringLiteral("Connection timed out. Please check your internet connection."));

    // Gives the sign-out something to clear. Even when the cloud never confirms it, the local data
    // must go, or the user would stay signed in while offline.
    ApiClient::instance().saveToken(QStringLiteral("tok"));
    SecureStorageService::instance().setSecureJson(kUserData, QJsonObject{{"id", 1}});
    QCoro::Task<> logout = auth.logout();
    // The sign-in and the profile update were the first two requests, so the sign-out is the
    // third.
    EXPECT_TRUE(silent.waitForRequests(3));
    timers.advanceSeconds(15);
    await(std::move(logout));
    EXPECT_FALSE(anySignInDataStored());
    // Real timers return here, before the fake ones go out of scope; the failures below come from
    // refused connections and need no clock.
    Platform::setTimers(nullptr);

    const QString refused = freeLoopbackUrl();
    useBaseUrl(refused);
    EXPECT_EQ(login(QStringLiteral("a@b.in"), password).message,
              QStringLiteral("Unable to connect to server (%1). Please check network and server status.")
                  .arg(refused));
    // This local hides the fixture's password from here on, which is why the last sign-in names
    // AccountFixture::password in full.
    const AuthResult password =
        await(auth.updatePassword(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("b")));
    EXPECT_FALSE(password.success);
    EXPECT_TRUE(password.message->startsWith(QStringLiteral("Unable to connect to server: ")))
        << password.message->toStdString();
    // The text must go on after the prefix, so a reason is given, but its wording is left open
    // here.
    EXPECT_GT(password.message->size(), QStringLiteral("Unable to connect to server: ").size());

    // A wrong path on a running cloud answers 404 without a JSON body.
    useBaseUrl(devcloud->baseUrl() + QStringLiteral("/no-such-api"));
    EXPECT_EQ(login(QStringLiteral("a@b.in"), AccountFixture::password).message,
              QStringLiteral("API endpoint not found (HTTP 404). Please verify your server Base URL."));
}
