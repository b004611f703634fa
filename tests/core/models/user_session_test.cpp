/*
 * Checks how a session is built from a login answer, stored as JSON, read back and updated with a
 * new profile. The fixture's clock supplies the login time, so times can be compared exactly. A
 * role missing from the login is shown as Admin but kept apart from a granted one, and that
 * difference has to last through storage. The stored form is compared as text, which makes member
 * order and written nulls part of the format.
 */
#include "core/models/user_session.h"
#include "support/platform_fixture.h"

#include <QJsonDocument>

#include <stdexcept>

namespace {
// Text that is not a JSON object gives an empty object and no error, so a slip in a test's JSON
// shows up as missing values.
QJsonObject parse(const QString& text) {
    return QJsonDocument::fromJson(text.toUtf8()).object();
}
} // namespace

class UserSessionTest : public PlatformFixture {};

TEST_F(UserSessionTest, FromLoginPayloadReadsTheCloudUser) {
    struct Case {
        const char* name;
        const char* user;
        QString userId;
        // Expected as nullopt when the login names no business; an empty text would not compare
        // equal.
        std::optional<QString> businessId;
        std::optional<QString> businessName;
        QString role;
    };
    // The first case sets the sources against each other: business_id 5 wins over the nested id 9,
    // but the nested name wins over business_name. The next two leave one source out, so the other
    // has to fill in. Numeric ids are expected as text, 12 as "12".
    const QList<Case> cases{
        {"everything given", R"({"id":12,"business_id":5,"business":{"id":9,"name":"Asha Stores"},
          "business_name":"Old","role":"Cashier"})",
         "12", "5", "Asha Stores", "Cashier"},
        {"business object with a number id", R"({"id":"u-1","business":{"id":42,"name":"Kirana"}})", "u-1",
         "42", "Kirana", "Admin"},
        {"business name beside the user", R"({"id":3,"business_id":"B-7","business_name":"Legacy"})", "3",
         "B-7", "Legacy", "Admin"},
        {"no business, no id, no role", R"({"name":"Ravi"})", "", std::nullopt, std::nullopt, "Admin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QJsonObject user = parse(QString::fromUtf8(c.user));
        const UserSession session = UserSession::fromLoginPayload(QStringLiteral("tok"), user);
        EXPECT_EQ(session.token(), QStringLiteral("tok"));
        EXPECT_EQ(session.userId(), c.userId);
        EXPECT_EQ(session.businessId(), c.businessId);
        EXPECT_EQ(session.businessName(), c.businessName);
        EXPECT_EQ(session.role(), c.role);
        EXPECT_EQ(session.rawUser(), user);
        EXPECT_EQ(session.loginTime(), QDateTime::fromMSecsSinceEpoch(clock.nowMs()));
    }
}

TEST_F(UserSessionTest, TheDefaultRoleIsForDisplayOnly) {
    const UserSession plain = UserSession::fromLoginPayload(QStringLiteral("t"), parse(R"({"id":1})"));
    EXPECT_EQ(plain.role(), QStringLiteral("Admin"));
    EXPECT_EQ(plain.grantedRole(), std::nullopt);
    // The stored text says "role":"Admin" even when the login gave no role, so reading back must
    // not take that member alone as a grant.
    const UserSession restored = UserSession::fromJson(parse(plain.toJson()));
    EXPECT_EQ(restored.role(), QStringLiteral("Admin"));
    EXPECT_EQ(restored.grantedRole(), std::nullopt);

    const UserSession cashier =
        UserSession::fromLoginPayload(QStringLiteral("t"), parse(R"({"role":"Cashier"})"));
    EXPECT_EQ(UserSession::fromJson(parse(cashier.toJson())).grantedRole(), QStringLiteral("Cashier"));
}

TEST_F(UserSessionTest, StoredFormKeepsItsMemberOrderAndReadsBack) {
    // The 65 milliseconds check the padding: they must be stored as .065.
    clock.setNow(QDateTime(QDate(2026, 3, 4), QTime(9, 8, 7, 65)));
    const UserSession session = UserSession::fromLoginPayload(
        QStringLiteral("abc"), parse(R"({"id":7,"email":"a@b.in","name":"Asha","business":{"id":3}})"));
    // The outer members keep a fixed order, while those in raw_user come out sorted by name, as
    // QJsonObject holds them: id was given first but follows email. A missing business name is
    // written as null, not left out.
    EXPECT_EQ(session.toJson(),
              QStringLiteral(R"({"token":"abc","user_id":"7","business_id":"3","business_name":null,)"
                             R"("email":"a@b.in","name":"Asha","role":"Admin",)"
                             R"("raw_user":{"business":{"id":3},"email":"a@b.in","id":7,"name":"Asha"},)"
                             R"("login_time":"2026-03-04T09:08:07.065"})"));

    // An hour passes, so a read that took the current time instead of the stored one would fail
    // below.
    clock.advanceSeconds(3600);
    const UserSession back = UserSession::fromJson(parse(session.toJson()));
    EXPECT_EQ(back.toJson(), session.toJson());
    EXPECT_EQ(back.loginTime(), session.loginTime());
    EXPECT_EQ(back.businessName(), std::nullopt);
}

TEST_F(UserSessionTest, ReadingBackToleratesGapsButRefusesWrongKinds) {
    // Two wrong values are forgiven here: an unreadable login_time becomes the clock's present
    // time, and an array in raw_user becomes an empty object.
    const UserSession sparse = UserSession::fromJson(parse(R"({"login_time":"yesterday","raw_user":[1]})"));
    EXPECT_EQ(sparse.token(), QString());
    EXPECT_EQ(sparse.userId(), QString());
    EXPECT_EQ(sparse.businessId(), std::nullopt);
    EXPECT_EQ(sparse.role(), QStringLiteral("Admin"));
    EXPECT_TRUE(sparse.rawUser().isEmpty());
    EXPECT_EQ(sparse.loginTime(), QDateTime::fromMSecsSinceEpoch(clock.nowMs()));

    EXPECT_EQ(UserSession::fromJson(parse(R"({"user_id":15,"business_id":8})")).businessId(),
              QStringLiteral("8"));

    // Each text holds one wrong member, so a failure points at that member. A number is accepted
    // as an id but not as a token or a role.
    for (const char* stored : {R"({"token":5})", R"({"business_name":true})", R"({"email":{}})",
                               R"({"name":[]})", R"({"role":1})"}) {
        EXPECT_THROW(UserSession::fromJson(parse(QString::fromUtf8(stored))), std::runtime_error) << stored;
    }
}

TEST_F(UserSessionTest, WithProfileKeepsTheSignInAndTakesTheNewDetails) {
    const UserSession session = UserSession::fromLoginPayload(
        QStringLiteral("tok"),
        parse(R"({"id":1,"name":"Old","email":"o@x.in","business_id":4,"phone":"1"})"));
    // Moves the clock on, so that a login time taken afresh would differ from the one kept.
    clock.advanceSeconds(60);
    const UserSession changed =
        session.withProfile(parse(R"({"id":1,"name":"New","business_id":4,"phone":"2"})"));
    EXPECT_EQ(changed.name(), QStringLiteral("New"));
    // The new profile has no email, so the earlier one stays instead of being emptied.
    EXPECT_EQ(changed.email(), QStringLiteral("o@x.in"));
    EXPECT_EQ(changed.token(), QStringLiteral("tok"));
    EXPECT_EQ(changed.businessId(), QStringLiteral("4"));
    EXPECT_EQ(changed.loginTime(), session.loginTime());
    EXPECT_EQ(changed.rawUser().value(QStringLiteral("phone")).toString(), QStringLiteral("2"));
}
