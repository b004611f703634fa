/*
 * Keeps accounts in three tables: a business has users, and a user has any number of access
 * tokens. Lookups by e-mail, id or token all go through userWhere(), which joins the business so
 * that an AccountUser comes back complete. E-mail addresses are normalised on both writing and
 * lookup, and tokens are digested on both, so the two sides match by plain equality.
 */
#include "account_store.h"

#include "devcloud_request.h"
#include "random_token.h"

#include "core/database/sql_connection.h"
#include "core/database/sql_transaction.h"

#include <QDateTime>

namespace {
// UTC in ISO form, so the stored texts do not depend on the machine's time zone.
QString nowText() {
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
}
} // namespace

AccountStore::AccountStore(SqlConnection& db) : _db(db) {
    // Each table is created only when it is absent, so opening an existing database keeps its
    // rows. A changed column list here does not alter a table that already exists.
    _db.executeScript(QStringLiteral(R"(
        CREATE TABLE IF NOT EXISTS businesses (
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            name TEXT NOT NULL,
            address TEXT NOT NULL DEFAULT '',
            registration_no TEXT NOT NULL DEFAULT '',
            currency_code TEXT NOT NULL DEFAULT '',
            currency_symbol TEXT NOT NULL DEFAULT '',
            created_at TEXT NOT NULL);
        CREATE TABLE IF NOT EXISTS users (
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            business_id INTEGER NOT NULL REFERENCES businesses(id),
            name TEXT NOT NULL,
            email TEXT NOT NULL UNIQUE,
            phone TEXT NOT NULL DEFAULT '',
            role TEXT NOT NULL,
            password_hash TEXT NOT NULL,
            created_at TEXT NOT NULL);
        CREATE TABLE IF NOT EXISTS access_tokens (
            token_digest TEXT PRIMARY KEY,
            user_id INTEGER NOT NULL REFERENCES users(id),
            created_at TEXT NOT NULL);
    )"));
}

QString AccountStore::normalisedEmail(const QString& email) {
    return email.trimmed().toLower();
}

// `condition` becomes part of the SQL text and must hold exactly one placeholder, for which
// `value` is bound. The tables go by the aliases u and b; a bare "id" would be ambiguous, as both
// have that column.
std::optional<AccountUser> AccountStore::userWhere(const QString& condition, const SqlValue& value) {
    const QList<RowMap> rows = _db.query(
        QStringLiteral(
            "SELECT u.id, u.business_id, b.name AS business_name, u.name, u.email, u.phone, u.role, "
            "u.password_hash FROM users u JOIN businesses b ON b.id = u.business_id WHERE ") +
            condition,
        {value});
    if (rows.isEmpty())
        return std::nullopt;
    const RowMap& row = rows.first();
    AccountUser user;
    user.id = row.value(QStringLiteral("id")).integer();
    user.businessId = row.value(QStringLiteral("business_id")).integer();
    user.businessName = row.value(QStringLiteral("business_name")).text();
    user.name = row.value(QStringLiteral("name")).text();
    user.email = row.value(QStringLiteral("email")).text();
    user.phone = row.value(QStringLiteral("phone")).text();
    user.role = row.value(QStringLiteral("role")).text();
    user.passwordHash = row.value(QStringLiteral("password_hash")).text();
    return user;
}

std::optional<AccountUser> AccountStore::userByEmail(const QString& email) {
    return userWhere(QStringLiteral("u.email = ?"), normalisedEmail(email));
}

std::optional<AccountUser> AccountStore::userById(qint64 id) {
    return userWhere(QStringLiteral("u.id = ?"), SqlValue(id));
}

// An unknown or revoked token makes the subquery yield NULL, which equals no id, so no user is
// found.
std::optional<AccountUser> AccountStore::userForToken(const QString& token) {
    if (token.isEmpty())
        return std::nullopt;
    return userWhere(QStringLiteral("u.id = (SELECT user_id FROM access_tokens WHERE token_digest = ?)"),
                     RandomToken::digest(token));
}

// A request without a bearer token and one with an unknown token give the same empty result.
std::optional<AccountUser> AccountStore::userForRequest(const QHttpServerRequest& request) {
    const std::optional<QString> token = DevcloudRequest::bearerToken(request);
    return token ? userForToken(*token) : std::nullopt;
}

// Writes the business, then what `alsoWrite` adds, then the administrator, whose row needs the
// business id. The e-mail must not be taken yet: the UNIQUE column refuses the second insert.
AccountUser AccountStore::registerBusiness(const NewBusiness& business,
                                           const std::function<void(qint64 businessId)>& alsoWrite) {
    const qint64 userId = withTransaction(_db, [&](SqlConnection& db) {
        const QString created = nowText();
        db.insert(QStringLiteral("businesses"),
                  RowMap{{QStringLiteral("name"), business.businessName},
                         {QStringLiteral("address"), business.address},
                         {QStringLiteral("registration_no"), business.registrationNo},
                         {QStringLiteral("currency_code"), business.currencyCode},
                         {QStringLiteral("currency_symbol"), business.currencySymbol},
                         {QStringLiteral("created_at"), created}});
        // Read before `alsoWrite` runs, because any row inserted there would change
        // last_insert_rowid().
        const qint64 businessId = db.queryValue(QStringLiteral("SELECT last_insert_rowid()")).integer();
        if (alsoWrite)
            alsoWrite(businessId);
        db.insert(QStringLiteral("users"), RowMap{{QStringLiteral("business_id"), businessId},
                                                  {QStringLiteral("name"), business.adminName},
                                                  {QStringLiteral("email"), normalisedEmail(business.email)},
                                                  {QStringLiteral("phone"), business.phone},
                                                  {QStringLiteral("role"), QStringLiteral("Admin")},
                                                  {QStringLiteral("password_hash"), business.passwordHash},
                                                  {QStringLiteral("created_at"), created}});
        // The users row is the latest insert at this point, so this is the new user's id and not
        // the business's.
        return db.queryValue(QStringLiteral("SELECT last_insert_rowid()")).integer();
    });
    // Read back through the join to fill in the business name. The row was just written, so the
    // optional holds a value.
    return *userById(userId);
}

// The plain token exists only in this return value; the table gets its digest, so a lost token
// cannot be read back and a new one has to be issued. Earlier tokens of the same user stay valid.
QString AccountStore::issueToken(qint64 userId) {
    const QString token = RandomToken::token();
    _db.insert(QStringLiteral("access_tokens"),
               RowMap{{QStringLiteral("token_digest"), RandomToken::digest(token)},
                      {QStringLiteral("user_id"), userId},
                      {QStringLiteral("created_at"), nowText()}});
    return token;
}

// Removes this one token and leaves the user's others; a token that is not stored changes nothing.
void AccountStore::revokeToken(const QString& token) {
    _db.execute(QStringLiteral("DELETE FROM access_tokens WHERE token_digest = ?"),
                {RandomToken::digest(token)});
}

// Without a phone the column is left out of the update and keeps its value, while an empty string
// overwrites it.
void AccountStore::updateProfile(qint64 userId, const QString& name, const std::optional<QString>& phone) {
    RowMap values{{QStringLiteral("name"), name}};
    if (phone)
        values.set(QStringLiteral("phone"), *phone);
    _db.update(QStringLiteral("users"), values, QStringLiteral("id = ?"), {userId});
}

void AccountStore::updatePasswordHash(qint64 userId, const QString& passwordHash) {
    _db.update(QStringLiteral("users"), RowMap{{QStringLiteral("password_hash"), passwordHash}},
               QStringLiteral("id = ?"), {userId});
}
