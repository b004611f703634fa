#pragma once

#include "account_user.h"

#include <QString>

#include <functional>
#include <optional>

class QHttpServerRequest;
class SqlConnection;
class SqlValue;

// Businesses, their users and the issued bearer tokens, in the devcloud database. Business ids are
// integers assigned here at registration. Tokens are kept only as their digest.
class AccountStore {
public:
    struct NewBusiness {
        QString businessName;
        QString address;
        QString registrationNo;
        QString currencyCode;
        QString currencySymbol;
        QString adminName;
        QString email;
        QString phone;
        QString passwordHash;
    };

    explicit AccountStore(SqlConnection& db);

    std::optional<AccountUser> userByEmail(const QString& email);
    std::optional<AccountUser> userById(qint64 id);
    // The user a bearer token was issued to, while it has not been revoked.
    std::optional<AccountUser> userForToken(const QString& token);
    // The user behind the request's bearer token; none answers 401. Every area's routes use this.
    std::optional<AccountUser> userForRequest(const QHttpServerRequest& request);

    // Creates the business and its administrator in one transaction, in which `alsoWrite` writes
    // what else the cloud makes for the new business.
    AccountUser registerBusiness(const NewBusiness& business,
                                 const std::function<void(qint64 businessId)>& alsoWrite = {});
    QString issueToken(qint64 userId);
    void revokeToken(const QString& token);
    void updateProfile(qint64 userId, const QString& name, const std::optional<QString>& phone);
    void updatePasswordHash(qint64 userId, const QString& passwordHash);

    // E-mail addresses are compared without surrounding spaces and without regard to case.
    static QString normalisedEmail(const QString& email);

private:
    std::optional<AccountUser> userWhere(const QString& condition, const SqlValue& value);

    SqlConnection& _db;
};
