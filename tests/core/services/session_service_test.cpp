/*
 * Follows a session through saving, a simulated restart, profile changes and damage to its stored
 * form. The session service is a singleton that also holds the active session in memory, so the
 * tests clear it around each run and drop that copy whenever they mean to check what was stored.
 * Login times come from the fixture's clock, which moves only when a test advances it, so expected
 * times can be compared exactly.
 */
#include "captured_messages.h"
#include "core/services/secure_storage_service.h"
#include "core/services/session_service.h"
#include "support/platform_fixture.h"

#include <QJsonDocument>
#include <QSignalSpy>

namespace {
// Text that is not a JSON object gives an empty object rather than an error.
QJsonObject parse(const char* text) {
    return QJsonDocument::fromJson(QByteArray(text)).object();
}
} // namespace

class SessionServiceTest : public PlatformFixture {
protected:
    // The base fixture is set up first and torn down last, so both clears run while its
    // preferences are in place.
    void SetUp() override {
        PlatformFixture::SetUp();
        sessions.clearActiveSession();
    }
    void TearDown() override {
        sessions.clearActiveSession();
        PlatformFixture::TearDown();
    }

    // What a restart sees: the stored form without the copy held in memory.
    void forgetMemory() {
        // Read before the clear, which removes the stored key along with the copy in memory. The
        // sealed text is put back as it was; if nothing was stored, nothing is written.
        const QJsonValue stored = preferences.value(SessionService::activeSessionKey);
        sessions.clearActiveSession();
        if (!stored.isUndefined())
            preferences.setValue(SessionService::activeSessionKey, stored);
    }

    // No stored list reads as an empty object, so callers can look up entries without a check.
    QJsonObject knownBusinesses() {
        return SecureStorageService::instance()
            .getSecureJson(SessionService::knownBusinessesKey)
            .value_or(QJsonObject());
    }

    SessionService& sessions = SessionService::instance();
};

TEST_F(SessionServiceTest, SavedSessionIsSealedAndSurvivesARestart) {
    const UserSession session = UserSession::fromLoginPayload(
        QStringLiteral("tok-1"), parse(R"({"id":5,"name":"Asha","business":{"id":42,"name":"Kirana"}})"));
    sessions.saveActiveSession(session);
    EXPECT_TRUE(preferences.getString(SessionService::activeSessionKey)
                    ->startsWith(QStringLiteral("tembro_sec_v1:")));

    forgetMemory();
    const std::optional<UserSession> restored = sessions.getActiveSession();
    ASSERT_TRUE(restored);
    // Compares the whole JSON form, so a field lost in storage would show up here.
    EXPECT_EQ(restored->toJson(), session.toJson());
    // The payload's numeric id 42 comes back as text.
    EXPECT_EQ(sessions.getActiveBusinessId(), QStringLiteral("42"));

    sessions.clearActiveSession();
    EXPECT_FALSE(preferences.contains(SessionService::activeSessionKey));
    EXPECT_EQ(sessions.getActiveSession(), std::nullopt);
    EXPECT_EQ(sessions.getActiveBusinessId(), std::nullopt);
}

TEST_F(SessionServiceTest, KnownBusinessesGainAndReplaceEntries) {
    // Formats the clock's present time, so it must be called before the clock is advanced again to
    // match the latest save.
    const auto stamp = [&] {
        return UserSession::localTimeText(QDateTime::fromMSecsSinceEpoch(clock.nowMs()));
    };
    sessions.saveActiveSession(
        UserSession::fromLoginPayload(QStringLiteral("a"), parse(R"({"business_id":7})")));
    // Business 7 is saved at the start without a name, 8 after 90 seconds, and 7 again after 180
    // with a name. The second save of 7 must replace its entry, name and time included, and leave
    // 8 at its 90-second time.
    clock.advanceSeconds(90);
    sessions.saveActiveSession(UserSession::fromLoginPayload(
        QStringLiteral("b"), parse(R"({"business_id":8,"business_name":"Two"})")));
    const QString secondLogin = stamp();
    clock.advanceSeconds(90);
    sessions.saveActiveSession(UserSession::fromLoginPayload(
        QStringLiteral("c"), parse(R"({"business_id":7,"business_name":"Seven"})")));
    // A login without a business adds no entry, so the keys stay 7 and 8.
    sessions.saveActiveSession(UserSession::fromLoginPayload(QStringLiteral("d"), parse(R"({"id":1})")));

    const QJsonObject known = knownBusinesses();
    EXPECT_EQ(known.keys(), (QStringList{QStringLiteral("7"), QStringLiteral("8")}));
    EXPECT_EQ(known.value("8").toObject(),
              (QJsonObject{{"id", "8"}, {"name", "Two"}, {"last_login", secondLogin}}));
    EXPECT_EQ(known.value("7").toObject(),
              (QJsonObject{{"id", "7"}, {"name", "Seven"}, {"last_login", stamp()}}));

    // With an id but no name, the entry gets a name built from the id.
    sessions.saveActiveSession(
        UserSession::fromLoginPayload(QStringLiteral("e"), parse(R"({"business":{"id":9}})")));
    EXPECT_EQ(knownBusinesses().value("9").toObject().value("name").toString(),
              QStringLiteral("Business #9"));
}

TEST_F(SessionServiceTest, ProfileChangesMergeIntoSessionAndUserData) {
    // With no active session there is nothing to merge into, so no user data is written either.
    sessions.updateUserProfile(parse(R"({"name":"Nobody"})"));
    EXPECT_FALSE(preferences.contains(SessionService::userDataKey));

    const UserSession session = UserSession::fromLoginPayload(
        QStringLiteral("tok"), parse(R"({"id":5,"name":"Asha","phone":"1","business_id":3})"));
    sessions.saveActiveSession(session);
    // Moves time on so that a profile change which stamped a new login time would fail the
    // comparison below.
    clock.advanceSeconds(30);
    sessions.updateUserProfile(parse(R"({"name":"Asha K","phone":"98"})"));

    forgetMemory();
    const std::optional<UserSession> changed = sessions.getActiveSession();
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->name(), QStringLiteral("Asha K"));
    EXPECT_EQ(changed->token(), QStringLiteral("tok"));
    EXPECT_EQ(changed->businessId(), QStringLiteral("3"));
    EXPECT_EQ(changed->loginTime(), session.loginTime());
    // The change replaces name and phone; id and business_id, which it doesn't mention, are kept.
    const QJsonObject merged = parse(R"({"id":5,"name":"Asha K","phone":"98","business_id":3})");
    EXPECT_EQ(changed->rawUser(), merged);
    EXPECT_EQ(SecureStorageService::instance().getSecureJson(SessionService::userDataKey), merged);
}

TEST_F(SessionServiceTest, AStoredSessionThatCannotBeTrustedReadsAsNone) {
    sessions.saveActiveSession(UserSession::fromLoginPayload(QStringLiteral("tok"), parse(R"({"id":1})")));
    const QString sealed = *preferences.getString(SessionService::activeSessionKey);

    // Tampered: reported and purged by the sealed store.
    forgetMemory();
    // The last character is a digit of the MAC. "0" becomes "1" and anything else becomes "0", so
    // the text always changes but keeps its length and stays hex.
    preferences.setString(SessionService::activeSessionKey,
                          sealed.chopped(1) + (sealed.endsWith('0') ? "1" : "0"));
    QSignalSpy tamper(&SecureStorageService::instance(), &SecureStorageService::onTamperDetected);
    EXPECT_EQ(sessions.getActiveSession(), std::nullopt);
    EXPECT_EQ(tamper.count(), 1);
    EXPECT_FALSE(preferences.contains(SessionService::activeSessionKey));

    // Readable but with a member of the wrong kind: written to the console, nothing held.
    SecureStorageService::instance().setSecureString(SessionService::activeSessionKey, R"({"token":12})");
    CapturedMessages messages;
    EXPECT_EQ(sessions.getActiveSession(), std::nullopt);
    EXPECT_TRUE(messages.contains(QStringLiteral("[SessionService] Error reading active session: ")));
    // Still 1 from the first half: a badly shaped session is not reported as tampering.
    EXPECT_EQ(tamper.count(), 1);
}
