#pragma once

#include <QJsonObject>
#include <QString>
#include <QtGlobal>

class QHttpServer;
class QHttpServerRequest;
class QHttpServerResponse;
class AccountStore;
class SqlConnection;

// The partner side of devcloud. GET /partners/search finds other businesses by name or by a user's
// phone, never the caller's own. A pushed partner_transfers row also goes to the other business of the
// transfer, so each side sees the other's writes at its next pull and no third business sees anything.
class DevcloudPartners {
public:
    static constexpr int maxResults = 20;

    // Keeps its table in `db` and registers its route on `server`.
    DevcloudPartners(QHttpServer& server, SqlConnection& db, AccountStore& accounts);
    DevcloudPartners(const DevcloudPartners&) = delete;
    DevcloudPartners& operator=(const DevcloudPartners&) = delete;

    // Runs inside the push's transaction for every partner_transfers row that `business` pushed, as it
    // is now stored for that business. Stores the row for the other business of the transfer and logs
    // the change under its cursor; a row that `business` may not hand on is kept to itself.
    void deliverTransfer(qint64 business, const QJsonObject& row, qint64 serverTime, const QString& clientSyncId);

private:
    QHttpServerResponse search(const QHttpServerRequest& request);

    SqlConnection& _db;
    AccountStore& _accounts;
};
