/*
 * Builds a session from a sign-in answer or from its stored JSON, and writes it back as JSON. The
 * stored form is read more strictly: a token, e-mail, name, role or business name of another kind
 * than text throws. The user object is carried along whole as the raw user, and grantedRole reads
 * the role from there, so the default role filled in for display never counts as granted.
 */
#include "core/models/user_session.h"

#include "core/platform/clock.h"
#include "core/platform/platform.h"
#include "core/utils/json_text.h"
#include "core/utils/ordered_json_writer.h"

#include <stdexcept>

namespace {
const QString kDefaultRole = QStringLiteral("Admin");

// A stored member that must be text; null and absence give none, any other kind is refused.
std::optional<QString> storedText(const QJsonObject& stored, const QString& member) {
    // A missing member comes back as Undefined, a stored null as Null; both mean none.
    const QJsonValue value = stored.value(member);
    if (value.isNull() || value.isUndefined())
        return std::nullopt;
    if (!value.isString())
        throw std::runtime_error(
            QStringLiteral("stored member \"%1\" is not text").arg(member).toStdString());
    return value.toString();
}

// Reads a stored sign-in time as local time; a value that is not text or does not parse gives the
// current time instead of an error.
QDateTime parseLocal(const QJsonValue& value) {
    if (value.isString()) {
        QDateTime parsed = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
        if (!parsed.isValid())
            parsed = QDateTime::fromString(value.toString(), Qt::ISODate);
        // Text without a zone suffix parses as local time and stays as it is; text with a Z or an
        // offset is converted.
        if (parsed.isValid())
            return parsed.toLocalTime();
    }
    return Platform::clock().now();
}
} // namespace

UserSession UserSession::fromLoginPayload(const QString& token, const QJsonObject& user) {
    UserSession session;
    session._token = token;
    session._userId = JsonText::of(user.value(QStringLiteral("id"))).value_or(QString());
    // A missing or non-object member gives an empty object, so the lookups in it find nothing
    // instead of failing.
    const QJsonObject business = user.value(QStringLiteral("business")).toObject();
    // For the id the user's own business_id wins over the nested business object; for the name
    // below the nested object comes first.
    session._businessId = JsonText::of(user.value(QStringLiteral("business_id")));
    if (!session._businessId)
        session._businessId = JsonText::of(business.value(QStringLiteral("id")));
    session._businessName = JsonText::of(business.value(QStringLiteral("name")));
    if (!session._businessName)
        session._businessName = JsonText::of(user.value(QStringLiteral("business_name")));
    session._email = JsonText::of(user.value(QStringLiteral("email"))).value_or(QString());
    session._name = JsonText::of(user.value(QStringLiteral("name"))).value_or(QString());
    session._role = JsonText::of(user.value(QStringLiteral("role"))).value_or(kDefaultRole);
    session._rawUser = user;
    session._loginTime = Platform::clock().now();
    return session;
}

UserSession UserSession::fromJson(const QJsonObject& stored) {
    UserSession session;
    session._token = storedText(stored, QStringLiteral("token")).value_or(QString());
    // The two ids go through JsonText::of as in the login payload, so the text-only check of
    // storedText does not apply to them.
    session._userId = JsonText::of(stored.value(QStringLiteral("user_id"))).value_or(QString());
    session._businessId = JsonText::of(stored.value(QStringLiteral("business_id")));
    session._businessName = storedText(stored, QStringLiteral("business_name"));
    session._email = storedText(stored, QStringLiteral("email")).value_or(QString());
    session._name = storedText(stored, QStringLiteral("name")).value_or(QString());
    session._role = storedText(stored, QStringLiteral("role")).value_or(kDefaultRole);
    session._rawUser = stored.value(QStringLiteral("raw_user")).toObject();
    session._loginTime = parseLocal(stored.value(QStringLiteral("login_time")));
    return session;
}

QString UserSession::toJson() const {
    // Writes an absent value as JSON null, which storedText reads back as none.
    const auto orNull = [](const std::optional<QString>& text) {
        return text ? QJsonValue(*text) : QJsonValue();
    };
    return OrderedJsonWriter::object({
        {QStringLiteral("token"), _token},
        {QStringLiteral("user_id"), _userId},
        {QStringLiteral("business_id"), orNull(_businessId)},
        {QStringLiteral("business_name"), orNull(_businessName)},
        {QStringLiteral("email"), _email},
        {QStringLiteral("name"), _name},
        {QStringLiteral("role"), _role},
        {QStringLiteral("raw_user"), _rawUser},
        {QStringLiteral("login_time"), localTimeText(_loginTime)},
    });
}

UserSession UserSession::withProfile(const QJsonObject& mergedUser) const {
    UserSession session = *this;
    session._email = JsonText::of(mergedUser.value(QStringLiteral("email"))).value_or(_email);
    session._name = JsonText::of(mergedUser.value(QStringLiteral("name"))).value_or(_name);
    // Falling back to _role keeps the displayed role, but the raw user is replaced below, so a
    // merged map without a role makes grantedRole answer none.
    session._role = JsonText::of(mergedUser.value(QStringLiteral("role"))).value_or(_role);
    session._rawUser = mergedUser;
    return session;
}

QString UserSession::localTimeText(const QDateTime& time) {
    // Converted first, because the text has no zone suffix and parseLocal reads such text as local
    // time. The quoted T is a literal, as in T09:30:00.250.
    return time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz"));
}

std::optional<QString> UserSession::grantedRole() const {
    return JsonText::of(_rawUser.value(QStringLiteral("role")));
}
