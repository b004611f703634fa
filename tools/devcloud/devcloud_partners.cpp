/*
 * Answers the partner search and mirrors partner transfers between two businesses. Both sides of a
 * transfer are recorded once in partner_transfer_parties, and that record, not the pushed row,
 * then decides who may write and who receives a copy. acceptsTransfer judges a pushed state before
 * it is stored; deliverTransfer then merges the stored row into the other side's copy in sync_rows
 * and logs it in sync_changes. The search only reads, and needs a signed-in user.
 */
#include "devcloud_partners.h"

#include "account_store.h"
#include "devcloud_reply.h"

#include "core/database/sql_connection.h"
#include "core/utils/ordered_json_writer.h"

#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrlQuery>

namespace {
const QString kTransfers = QStringLiteral("partner_transfers");

// Takes an id sent as a number or as text: 12 and " 12 " both give 12, while 12.5, an empty text
// or a missing member gives none.
std::optional<qint64> businessIdOf(const QJsonValue& value) {
    if (value.isDouble()) {
        const double number = value.toDouble();
        // The cast drops any fraction, so only a whole number compares equal to itself after the
        // round trip.
        if (number == static_cast<double>(static_cast<qint64>(number)))
            return static_cast<qint64>(number);
        return std::nullopt;
    }
    bool ok = false;
    const qint64 id = value.toString().trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

// An absent status reads as empty text and so counts as not answered.
bool isAnswered(const QJsonObject& row) {
    const QString status = row.value(QStringLiteral("status")).toString().toLower();
    return status == QLatin1String("accepted") || status == QLatin1String("rejected");
}

QJsonValue textOrNull(const SqlValue& value) {
    return value.isNull() || value.toText().isEmpty() ? QJsonValue() : QJsonValue(value.toText());
}

// LIKE pattern for "contains": the caller's % and _ are matched as themselves.
QString containsPattern(const QString& text) {
    QString escaped = text;
    // The backslash goes first; done later, it would double the backslashes that the next two
    // steps add. The text 50%_a ends as %50\%\_a%.
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    escaped.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}
} // namespace

DevcloudPartners::DevcloudPartners(QHttpServer& server, SqlConnection& db, AccountStore& accounts)
    : _db(db), _accounts(accounts) {
    // Who the two sides of a transfer are, fixed by the donor's first push of it.
    _db.executeScript(
        QStringLiteral("CREATE TABLE IF NOT EXISTS partner_transfer_parties (transfer_id TEXT PRIMARY KEY, "
                       "  donor_business_id INTEGER NOT NULL, receiver_business_id INTEGER NOT NULL);"));
    // The handler keeps `this`, so the object must stay alive for as long as the server can call
    // the route.
    server.route(QStringLiteral("/partners/search"), QHttpServerRequest::Method::Get,
                 [this](const QHttpServerRequest& request) { return search(request); });
}

// A blank query is answered with success and an empty list, without touching the businesses table.
QHttpServerResponse DevcloudPartners::search(const QHttpServerRequest& request) {
    const auto user = _accounts.userForRequest(request);
    if (!user)
        return DevcloudReply::unauthenticated();
    const QString query =
        request.query().queryItemValue(QStringLiteral("query"), QUrl::FullyDecoded).trimmed();
    QJsonArray found;
    if (!query.isEmpty()) {
        // The pattern is bound twice, for the name and for the phone. Any user's phone can match,
        // so the phone shown, that of the first user, may be a different one. EXISTS keeps a
        // business with several matching users down to one row.
        const QString pattern = containsPattern(query);
        // The first user of a business (its administrator) gives the business's phone and e-mail.
        const QList<RowMap> rows = _db.query(
            QStringLiteral(
                "SELECT b.id, b.name, b.address, b.registration_no, "
                "  (SELECT u.phone FROM users u WHERE u.business_id = b.id ORDER BY u.id LIMIT 1) AS phone, "
                "  (SELECT u.email FROM users u WHERE u.business_id = b.id ORDER BY u.id LIMIT 1) AS email "
                "FROM businesses b WHERE b.id <> ? AND (b.name LIKE ? ESCAPE '\\' OR EXISTS "
                "  (SELECT 1 FROM users u WHERE u.business_id = b.id AND u.phone <> '' AND u.phone LIKE ? "
                "ESCAPE '\\')) "
                "ORDER BY b.name, b.id LIMIT ?"),
            {user->businessId, pattern, pattern, maxResults});
        for (const RowMap& row : rows)
            found.append(QJsonObject{
                {QStringLiteral("id"), row.value(QStringLiteral("id")).toInteger()},
                {QStringLiteral("name"), row.value(QStringLiteral("name")).toText()},
                {QStringLiteral("phone"), textOrNull(row.value(QStringLiteral("phone")))},
                {QStringLiteral("email"), textOrNull(row.value(QStringLiteral("email")))},
                {QStringLiteral("registration_no"), textOrNull(row.value(QStringLiteral("registration_no")))},
                {QStringLiteral("address"), textOrNull(row.value(QStringLiteral("address")))}});
    }
    // Built here because DevcloudReply::success takes an object as its data, and this answer
    // carries an array.
    const QString body = OrderedJsonWriter::object(
        {{QStringLiteral("status"), QStringLiteral("success")}, {QStringLiteral("data"), found}});
    return QHttpServerResponse(QByteArrayLiteral("application/json"), body.toUtf8());
}

// None means that no push has fixed the two sides of this transfer yet.
std::optional<DevcloudPartners::Parties> DevcloudPartners::partiesOf(const QString& transferId) {
    const QList<RowMap> rows = _db.query(QStringLiteral("SELECT donor_business_id, receiver_business_id FROM "
                                                        "partner_transfer_parties WHERE transfer_id = ?"),
                                         {transferId});
    if (rows.isEmpty())
        return std::nullopt;
    return Parties{rows.first().value(QStringLiteral("donor_business_id")).toInteger(),
                   rows.first().value(QStringLiteral("receiver_business_id")).toInteger()};
}

// With donor 1 and receiver 2, a push of "accepted" is taken from 2 and refused from 1, and
// business 3 is refused whatever it sends.
bool DevcloudPartners::acceptsTransfer(qint64 business, const std::optional<QJsonObject>& stored,
                                       const QJsonObject& merged) {
    // Checked before the sides are looked up, so an answer is final even for a row whose transfer
    // has no recorded sides. An unchanged status passes on to the checks below.
    if (stored && isAnswered(*stored) &&
        merged.value(QStringLiteral("status")) != stored->value(QStringLiteral("status")))
        return false;
    const auto parties = partiesOf(merged.value(QStringLiteral("id")).toString());
    // Without recorded sides the row concerns only the business that pushed it; deliverTransfer
    // decides whether it starts a shared transfer.
    if (!parties)
        return true;
    if (business != parties->donor && business != parties->receiver)
        return false;
    // Once the donor's own copy is answered, the donor can write no more: a changed status fails
    // the first check and an unchanged one fails here.
    return !isAnswered(merged) || business == parties->receiver;
}

void DevcloudPartners::deliverTransfer(qint64 business, const QJsonObject& row, qint64 serverTime,
                                       const QString& clientSyncId) {
    const QString id = row.value(QStringLiteral("id")).toString();
    auto parties = partiesOf(id);
    if (!parties) {
        const auto named = businessIdOf(row.value(QStringLiteral("donor_business_id")));
        const auto to = businessIdOf(row.value(QStringLiteral("receiver_business_id")));
        // Only an unanswered row whose donor is the pushing business and whose receiver is another
        // one can fix the sides. Business 1 naming donor 1 and receiver "2" records the pair 1 and
        // 2.
        if (!named || *named != business || !to || *to == business || isAnswered(row))
            return;
        // Returning before the insert leaves the sides open, so a later push of the same transfer
        // can still fix them.
        if (_db.queryValue(QStringLiteral("SELECT 1 FROM businesses WHERE id = ?"), {*to}).isNull())
            return;
        parties = Parties{business, *to};
        _db.execute(QStringLiteral("INSERT INTO partner_transfer_parties (transfer_id, donor_business_id, "
                                   "receiver_business_id) VALUES (?, ?, ?)"),
                    {id, parties->donor, parties->receiver});
    }
    // A business on neither side would be taken for the receiver here, so acceptsTransfer has to
    // refuse it beforehand.
    const qint64 other = business == parties->donor ? parties->receiver : parties->donor;
    const SqlValue storedText = _db.queryValue(
        QStringLiteral(
            "SELECT row_json FROM sync_rows WHERE business_id = ? AND table_name = ? AND row_id = ?"),
        {other, kTransfers, id});
    QJsonObject delivered =
        storedText.isNull() ? QJsonObject() : QJsonDocument::fromJson(storedText.toText().toUtf8()).object();
    // An answer in the other side's copy stands: a row with a different status is dropped whole,
    // with nothing stored or logged.
    if (isAnswered(delivered) &&
        row.value(QStringLiteral("status")) != delivered.value(QStringLiteral("status")))
        return;
    // Laid over the existing copy, so members that only the other side's copy has are kept.
    for (auto it = row.begin(); it != row.end(); ++it)
        delivered.insert(it.key(), it.value());
    // The recorded ids replace whatever the row says, so a later push cannot move the transfer to
    // another business. They also become numbers here if the client sent them as text.
    delivered.insert(QStringLiteral("donor_business_id"), parties->donor);
    delivered.insert(QStringLiteral("receiver_business_id"), parties->receiver);
    const QString json = QString::fromUtf8(QJsonDocument(delivered).toJson(QJsonDocument::Compact));
    // This copy is what the next delivery merges into and checks for an answer.
    _db.execute(QStringLiteral("INSERT OR REPLACE INTO sync_rows (business_id, table_name, row_id, row_json) "
                               "VALUES (?, ?, ?, ?)"),
                {other, kTransfers, id, json});
    // Logs the full merged row, the same text as stored above, under the other business's id.
    _db.execute(
        QStringLiteral("INSERT INTO sync_changes (business_id, table_name, row_id, row_json, server_time, "
                       "client_sync_id) VALUES (?, ?, ?, ?, ?, ?)"),
        {other, kTransfers, id, json, serverTime, clientSyncId});
}
