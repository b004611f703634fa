#pragma once

#include <QtGlobal>

#include <optional>

class QHttpServer;
class QJsonObject;
class QString;
class QHttpServerRequest;
class QHttpServerResponse;
class AccountStore;
class DevcloudPartners;
class SqlConnection;

// The sync side of devcloud: POST /sync/push keeps the pushed rows per business and logs every accepted
// change under a cursor; GET /sync/pull pages through the changes of the caller's business after a
// cursor. The business is the one of the bearer token's user. Pushed partner transfers also go to the
// other business of the transfer. A push is answered with the business's head cursor, as the cloud
// does.
class DevcloudSync {
public:
    // Keeps its tables in `db` and registers its routes on `server`. A pull page holds at most
    // `pageSize` changes, whatever limit the caller asks for (tests use small pages).
    // With `delayMs`, each push and pull answer is made at once but sent that much later, while other
    // requests (sign-in, sign-out) are answered meanwhile; of two answers waiting at once, the later
    // one is sent first.
    DevcloudSync(QHttpServer& server, SqlConnection& db, AccountStore& accounts, DevcloudPartners& partners,
                 int pageSize = maxPageSize, int delayMs = 0);
    DevcloudSync(const DevcloudSync&) = delete;
    DevcloudSync& operator=(const DevcloudSync&) = delete;

    static constexpr int maxPageSize = 500;

    // Keeps a row the cloud itself writes for `business` and logs it as a change, so its devices pull
    // it like any pushed row. Joins the caller's transaction when one is open.
    void storeCloudRow(qint64 business, const QString& table, const QJsonObject& row);

private:
    QHttpServerResponse push(const QHttpServerRequest& request);
    QHttpServerResponse pull(const QHttpServerRequest& request);
    QHttpServerResponse later(QHttpServerResponse&& response) const;
    std::optional<qint64> businessOf(const QHttpServerRequest& request);
    qint64 headCursor(qint64 business);

    SqlConnection& _db;
    AccountStore& _accounts;
    DevcloudPartners& _partners;
    int _pageSize;
    int _delayMs;
};
