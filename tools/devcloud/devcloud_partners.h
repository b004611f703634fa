#pragma once

#include <QJsonObject>
#include <QString>
#include <QtGlobal>

#include <optional>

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

    // Whether `business` may store this pushed state of a transfer (`stored` is its copy so far): only
    // the two sides of a known transfer write it, only its receiver answers it, and an answer is final.
    bool acceptsTransfer(qint64 business, const std::optional<QJsonObject>& stored,
                         const QJsonObject& merged);
    // Runs inside the push's transaction for every partner_transfers row that `business` stored, as it
    // is now stored for that business. Stores the row for the other business of the transfer and logs
    // the change under its cursor. The donor's first push of a pending transfer to an existing business
    // fixes the two sides; a row that names no such transfer stays with the business that pushed it.
    void deliverTransfer(qint64 business, const QJsonObject& row, qint64 serverTime,
                         const QString& clientSyncId);

private:
    struct Parties {
        qint64 donor = 0;
        qint64 receiver = 0;
    };
    std::optional<Parties> partiesOf(const QString& transferId);
    QHttpServerResponse search(const QHttpServerRequest& request);

    SqlConnection& _db;
    AccountStore& _accounts;
};
