#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

// Who is signed in, with which bearer token, for which business. Immutable: a profile change makes a
// new session (withProfile).
class UserSession {
public:
    // From a sign-in or registration answer: the token and the cloud's user object; signed in now.
    static UserSession fromLoginPayload(const QString& token, const QJsonObject& user);
    // From the stored form. Throws std::runtime_error when a member that must be text holds another kind
    // of value.
    static UserSession fromJson(const QJsonObject& stored);

    // The stored form: compact JSON text with the members in their fixed order.
    QString toJson() const;

    // Same token, user, business and sign-in time; e-mail, name and role from the merged user map where
    // it has them; the merged map as the raw user.
    UserSession withProfile(const QJsonObject& mergedUser) const;

    const QString& token() const { return _token; }
    const QString& userId() const { return _userId; }
    const std::optional<QString>& businessId() const { return _businessId; }
    const std::optional<QString>& businessName() const { return _businessName; }
    const QString& email() const { return _email; }
    const QString& name() const { return _name; }
    // For display only: "Admin" when the cloud sent no role.
    const QString& role() const { return _role; }
    // The role the cloud actually sent, or none. Access decisions must use this, never role().
    std::optional<QString> grantedRole() const;
    const QJsonObject& rawUser() const { return _rawUser; }
    const QDateTime& loginTime() const { return _loginTime; }

    // ISO-8601 text of a local date-time without a zone suffix, as the stored forms keep it.
    static QString localTimeText(const QDateTime& time);

private:
    UserSession() = default;

    QString _token;
    QString _userId;
    std::optional<QString> _businessId;
    std::optional<QString> _businessName;
    QString _email;
    QString _name;
    QString _role;
    QJsonObject _rawUser;
    QDateTime _loginTime;
};
