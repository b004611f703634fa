/*
 * Keeps two views of the pushed rows: sync_rows holds the latest state of each row per business,
 * and sync_changes is an append-only log whose cursor the pulls page by. A push lays each incoming
 * row over the stored one, writes both tables, then rebuilds the stock of the batches it touched,
 * all inside one transaction. A pull reads only the log, folds repeated changes of one row
 * together and groups the result by table. Both requests first resolve the caller's business, and
 * that id limits every query here.
 */
#include "devcloud_sync.h"

#include "account_store.h"
#include "devcloud_partners.h"
#include "devcloud_reply.h"

#include "core/database/sql_connection.h"
#include "core/database/sql_transaction.h"

#include <QDateTime>
#include <QEventLoop>
#include <QHash>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTimer>
#include <QUrlQuery>

#include <stdexcept>

namespace {
// The synchronised tables, parents before the rows that refer to them, so the cursor order of one
// push never puts a row before the row it references.
const QStringList kTables{
    "gst_registrations",  "gst_tax_rates",  "units",           "categories",      "godowns",
    "customers",          "suppliers",      "products",        "product_batches", "partner_transfers",
    "purchases",          "purchase_items", "sales",           "sale_items",      "sales_returns",
    "sales_return_items", "gst_documents",  "gst_adjustments", "ledger_entries",  "inventory_movements"};

// Ids and kinds may arrive as JSON text or numbers, and this gives both one text form: 42 and "42"
// both become "42". Seventeen significant digits are enough to tell any two doubles apart. Null,
// booleans, arrays and objects give an empty string.
QString textOf(const QJsonValue& value) {
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 17);
    return {};
}

// Accepts a number, a boolean or numeric text, so 2.5 and " 2.5 " count the same. Null, a missing
// value or text that is no number gives 0, which leaves a stock sum unchanged.
double numberOf(const QJsonValue& value) {
    if (value.isDouble())
        return value.toDouble();
    if (value.isBool())
        return value.toBool() ? 1 : 0;
    return value.toString().trimmed().toDouble();
}

// Falls back to client_id only when id is missing or null; an id of "" stays empty and does not
// fall back. An empty result means the row cannot be keyed, and push skips such a row.
QString idOf(const QJsonObject& row) {
    QJsonValue id = row.value(QStringLiteral("id"));
    if (id.isUndefined() || id.isNull())
        id = row.value(QStringLiteral("client_id"));
    return textOf(id).trimmed();
}

// Text that is not a JSON object yields an empty object rather than an error, so callers then see
// every field as undefined.
QJsonObject parseObject(const SqlValue& text) {
    return QJsonDocument::fromJson(text.toText().toUtf8()).object();
}

// How a live movement changes its batch's stock; the same rules the program merges by.
double stockEffect(const QJsonObject& movement) {
    // reference_type is read only when type is missing or null; an empty type still counts as the
    // kind.
    QJsonValue kindValue = movement.value(QStringLiteral("type"));
    if (kindValue.isNull() || kindValue.isUndefined())
        kindValue = movement.value(QStringLiteral("reference_type"));
    const QString kind = textOf(kindValue).toLower();
    const QString direction = textOf(movement.value(QStringLiteral("adjustment_direction"))).toLower();
    // The condition matters only for returns. When it is missing or not text, the goods count as
    // good and go back into stock.
    const QJsonValue conditionValue = movement.value(QStringLiteral("condition"));
    const QString condition =
        conditionValue.isString() ? conditionValue.toString().toLower() : QStringLiteral("good");
    const double quantity = numberOf(movement.value(QStringLiteral("quantity")));
    static const QSet<QString> added{"purchase",
                                     "purchase_receipt",
                                     "in",
                                     "inward",
                                     "opening_stock",
                                     "transfer_in",
                                     "partner_transfer_in",
                                     "transfer_restored",
                                     "partner_transfer_restored"};
    static const QSet<QString> subtracted{"sale",
                                          "pos",
                                          "pos_sale",
                                          "sales_dispatch",
                                          "out",
                                          "outward",
                                          "purchase_return",
                                          "debit_note",
                                          "transfer_out",
                                          "partner_transfer_out"};
    // The kind is tested before the direction, so a "sale" of 4 gives -4 even when its
    // adjustment_direction says "add".
    if (added.contains(kind))
        return quantity;
    if (subtracted.contains(kind))
        return -quantity;
    // Returned goods raise the stock only if they can be sold again: a return of 3 in good
    // condition gives 3, a damaged or defective one gives 0.
    if (kind == QLatin1String("sale_return") || kind == QLatin1String("sales_return") ||
        kind == QLatin1String("return"))
        return condition == QLatin1String("damaged") || condition == QLatin1String("defective") ? 0
                                                                                                : quantity;
    if (direction == QLatin1String("add") || direction == QLatin1String("in") ||
        kind == QLatin1String("adjustment_in"))
        return quantity;
    // Whatever was not recognised as an addition lowers the stock, so an "adjustment" of 2 gives 2
    // with direction "add" and -2 with any direction other than "add" or "in".
    return -quantity;
}

std::optional<QJsonObject> storedRow(SqlConnection& db, qint64 business, const QString& table,
                                     const QString& id) {
    // row_json is declared NOT NULL, so a null value here can only mean that the business has no
    // such row.
    const SqlValue row = db.queryValue(
        QStringLiteral(
            "SELECT row_json FROM sync_rows WHERE business_id = ? AND table_name = ? AND row_id = ?"),
        {business, table, id});
    if (row.isNull())
        return std::nullopt;
    return parseObject(row);
}

// The batch a pushed movement changes: its own when this business holds it, else its product's first
// live batch (primary first, then the oldest).
QString batchOfMovement(SqlConnection& db, qint64 business, const QJsonObject& movement) {
    const QString batchId = textOf(movement.value(QStringLiteral("batch_id"))).trimmed();
    if (!batchId.isEmpty() && storedRow(db, business, QStringLiteral("product_batches"), batchId))
        return batchId;
    const QString productId = textOf(movement.value(QStringLiteral("product_id"))).trimmed();
    if (productId.isEmpty())
        return {};
    // json_extract gives NULL both for a missing key and for a JSON null, so either form of
    // deleted_at counts as live. SQLite sorts NULL below other values, which puts batches without
    // is_primary last in the descending order.
    const SqlValue first = db.queryValue(
        QStringLiteral(
            "SELECT row_id FROM sync_rows WHERE business_id = ? AND table_name = 'product_batches' "
            "AND json_extract(row_json, '$.product_id') = ? "
            "AND json_extract(row_json, '$.deleted_at') IS NULL "
            "ORDER BY json_extract(row_json, '$.is_primary') DESC, "
            "json_extract(row_json, '$.created_at') ASC LIMIT 1"),
        {business, productId});
    return first.isNull() ? QString() : first.toText();
}

// Rebuilds a batch's current stock from its opening stock and live movements, stores it in the
// batch's row and returns the state the client writes back.
std::optional<QJsonObject> rebuildBatch(SqlConnection& db, qint64 business, const QString& batchId) {
    // The sum starts afresh from opening_stock and ignores the stored current_stock, so pushing
    // the same movement twice does not count it twice. With an opening stock of 10, a purchase of
    // 5 and a sale of 3 the result is 12.
    auto batch = storedRow(db, business, QStringLiteral("product_batches"), batchId);
    if (!batch)
        return std::nullopt;
    double stock = numberOf(batch->value(QStringLiteral("opening_stock")));
    // A movement whose deleted_at is set drops out of the sum, so deleting a sale of 3 gives those
    // 3 back at the next rebuild.
    for (const RowMap& row : db.query(QStringLiteral("SELECT row_json FROM sync_rows WHERE business_id = ? "
                                                     "AND table_name = 'inventory_movements' "
                                                     "AND json_extract(row_json, '$.batch_id') = ? AND "
                                                     "json_extract(row_json, '$.deleted_at') IS NULL"),
                                      {business, batchId}))
        stock += stockEffect(parseObject(row.value(QStringLiteral("row_json"))));
    // Overwrites whatever current_stock the device pushed; the movements decide the figure.
    batch->insert(QStringLiteral("current_stock"), stock);
    db.execute(QStringLiteral("UPDATE sync_rows SET row_json = ? WHERE business_id = ? AND table_name = "
                              "'product_batches' AND row_id = ?"),
               {QString::fromUtf8(QJsonDocument(*batch).toJson(QJsonDocument::Compact)), business, batchId});
    QJsonObject state{{"id", batchId}, {"current_stock", stock}};
    // Fields the batch never had are left out of the state, while a field stored as null is passed
    // on as null.
    for (const char* key : {"cost_price", "selling_price", "mrp", "updated_at"}) {
        const QJsonValue value = batch->value(QLatin1String(key));
        if (!value.isUndefined())
            state.insert(QLatin1String(key), value);
    }
    return state;
}
} // namespace

// The page size is forced into 1 to maxPageSize, so 0 becomes 1 and 900 becomes 500. A LIMIT of 0
// would return empty pages and a pulling device would never advance.
DevcloudSync::DevcloudSync(QHttpServer& server, SqlConnection& db, AccountStore& accounts,
                           DevcloudPartners& partners, int pageSize, int delayMs)
    : _db(db), _accounts(accounts), _partners(partners), _pageSize(qBound(1, pageSize, maxPageSize)),
      _delayMs(delayMs) {
    // The primary key of sync_rows lets a later write replace the earlier state of a row.
    // AUTOINCREMENT keeps SQLite from reusing a cursor, which a device may already have passed.
    // All businesses share one cursor sequence, so the cursors of a single business can have gaps.
    _db.executeScript(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS sync_rows (business_id INTEGER NOT NULL, table_name TEXT NOT NULL, "
        "  row_id TEXT NOT NULL, row_json TEXT NOT NULL, PRIMARY KEY (business_id, table_name, row_id));"
        "CREATE TABLE IF NOT EXISTS sync_changes (cursor INTEGER PRIMARY KEY AUTOINCREMENT, "
        "  business_id INTEGER NOT NULL, table_name TEXT NOT NULL, row_id TEXT NOT NULL, "
        "  row_json TEXT NOT NULL, server_time INTEGER NOT NULL, client_sync_id TEXT);"
        "CREATE INDEX IF NOT EXISTS idx_sync_changes_business ON sync_changes(business_id, cursor);"));
    // The handlers hold a plain pointer to this object, so no request may be dispatched after it
    // is destroyed. push() and pull() finish before later() starts to wait, so the delay never
    // holds push's transaction open.
    server.route(QStringLiteral("/sync/push"), QHttpServerRequest::Method::Post,
                 [this](const QHttpServerRequest& request) { return later(push(request)); });
    server.route(QStringLiteral("/sync/pull"), QHttpServerRequest::Method::Get,
                 [this](const QHttpServerRequest& request) { return later(pull(request)); });
}

QHttpServerResponse DevcloudSync::later(QHttpServerResponse&& response) const {
    if (_delayMs > 0) {
        // The answer is made now and sent once the delay is over; other connections (a sign-out, a
        // sign-in) are served meanwhile. Qt 6.4 sends no answer after its handler returned, so the
        // handler waits.
        QEventLoop wait;
        // The timer is queued before the loop starts and fires inside it; without it exec() would
        // not return.
        QTimer::singleShot(_delayMs, &wait, &QEventLoop::quit);
        wait.exec();
    }
    return std::move(response);
}

// Unlike push, this replaces the stored row as a whole instead of merging, so the caller must pass
// every column. The row must also carry its id, because it is stored exactly as given.
void DevcloudSync::storeCloudRow(qint64 business, const QString& table, const QJsonObject& row) {
    const QString id = idOf(row);
    const QString json = QString::fromUtf8(QJsonDocument(row).toJson(QJsonDocument::Compact));
    // The state and its log entry are written together: a state without an entry would never reach
    // a pulling device.
    withTransaction(_db, [&](SqlConnection& db) {
        db.execute(
            QStringLiteral("INSERT OR REPLACE INTO sync_rows (business_id, table_name, row_id, row_json) "
                           "VALUES (?, ?, ?, ?)"),
            {business, table, id, json});
        db.execute(QStringLiteral("INSERT INTO sync_changes (business_id, table_name, row_id, row_json, "
                                  "server_time, client_sync_id) VALUES (?, ?, ?, ?, ?, NULL)"),
                   {business, table, id, json, QDateTime::currentSecsSinceEpoch()});
    });
}

// An empty result means the request belongs to no known user, and both routes then answer as
// unauthenticated.
std::optional<qint64> DevcloudSync::businessOf(const QHttpServerRequest& request) {
    const auto user = _accounts.userForRequest(request);
    if (!user)
        return std::nullopt;
    return user->businessId;
}

// Gives 0 for a business without changes, the same value from which a first pull starts.
qint64 DevcloudSync::headCursor(qint64 business) {
    return _db
        .queryValue(QStringLiteral("SELECT COALESCE(MAX(cursor), 0) FROM sync_changes WHERE business_id = ?"),
                    {business})
        .toInteger();
}

// Either the whole push is committed or an exception skips the commit and is answered with status
// 500. Rows that are merely unusable do not fail the push; they show up as received but not
// accepted in the summary.
QHttpServerResponse DevcloudSync::push(const QHttpServerRequest& request) {
    const auto business = businessOf(request);
    if (!business)
        return DevcloudReply::unauthenticated();
    const QJsonDocument document = QJsonDocument::fromJson(request.body());
    const QJsonValue changesValue = document.object().value(QStringLiteral("changes"));
    // A body that is not a JSON object is answered like one without changes. An empty changes
    // object passes and produces an empty summary.
    if (!document.isObject() || !changesValue.isObject())
        return DevcloudReply::validationFailed(
            {{QStringLiteral("changes"), QStringLiteral("The changes field is required.")}});
    const QJsonObject changes = changesValue.toObject();
    const QString clientSyncId = textOf(document.object().value(QStringLiteral("client_sync_id")));
    // One timestamp serves all rows of the push and the answer.
    const qint64 now = QDateTime::currentSecsSinceEpoch();

    try {
        // The write lock is taken at the start, so no other connection can change a row between
        // reading its stored state and writing the merged one.
        SqlTransaction transaction(_db, SqlTransactionMode::Immediate);
        QJsonObject summary;
        QStringList touched;
        // Collects batch ids without duplicates, so a batch with fifty pushed movements is rebuilt
        // once.
        auto touch = [&touched](const QString& id) {
            if (!id.isEmpty() && !touched.contains(id))
                touched.append(id);
        };
        // Walks the fixed table list, not the keys the client sent. This gives parents lower
        // cursors than their children, and table names outside the list are ignored.
        for (const QString& table : kTables) {
            const QJsonArray rows = changes.value(table).toArray();
            if (rows.isEmpty())
                continue;
            int accepted = 0;
            for (const QJsonValue& element : rows) {
                // An element that is not an object turns into an empty one, has no id and is
                // skipped below.
                const QJsonObject row = element.toObject();
                const QString id = idOf(row);
                if (id.isEmpty())
                    continue;
                // An update carries only the changed columns: it is laid over the row kept so far.
                const std::optional<QJsonObject> stored = storedRow(_db, *business, table, id);
                // With {"name":"A","mrp":10} stored and {"mrp":12} pushed, the result keeps the
                // name and has mrp 12. A pushed null overwrites the old value, but a push cannot
                // remove a key.
                QJsonObject merged = stored.value_or(QJsonObject());
                for (auto it = row.begin(); it != row.end(); ++it)
                    merged.insert(it.key(), it.value());
                // Writes the key back as text, so a row sent with client_id or a numeric id holds
                // the same id as its row_id column.
                merged.insert(QStringLiteral("id"), id);
                // A transfer that is turned down is neither stored nor logged. The check gets both
                // the state before this push and the merged one, so it can compare them.
                if (table == QLatin1String("partner_transfers") &&
                    !_partners.acceptsTransfer(*business, stored, merged))
                    continue;
                const QString json = QString::fromUtf8(QJsonDocument(merged).toJson(QJsonDocument::Compact));
                _db.execute(
                    QStringLiteral(
                        "INSERT OR REPLACE INTO sync_rows (business_id, table_name, row_id, row_json) "
                        "VALUES (?, ?, ?, ?)"),
                    {*business, table, id, json});
                // The log takes the full merged row, not only the pushed columns. That is why pull
                // may drop earlier entries of the same row without losing a change.
                _db.execute(
                    QStringLiteral("INSERT INTO sync_changes (business_id, table_name, row_id, row_json, "
                                   "server_time, client_sync_id) VALUES (?, ?, ?, ?, ?, ?)"),
                    {*business, table, id, json, now, clientSyncId});
                ++accepted;
                // Stock is only marked for rebuilding here, since later rows of this push may
                // still change the same batch.
                if (table == QLatin1String("product_batches"))
                    touch(id);
                else if (table == QLatin1String("inventory_movements"))
                    touch(batchOfMovement(_db, *business, merged));
                else if (table == QLatin1String("partner_transfers"))
                    _partners.deliverTransfer(*business, merged, now, clientSyncId);
            }
            summary.insert(table, QJsonObject{{"received", rows.size()}, {"accepted", accepted}});
        }
        // Runs after all tables are stored, so each sum includes every movement of this push.
        QJsonArray states;
        for (const QString& batchId : touched) {
            if (const auto state = rebuildBatch(_db, *business, batchId))
                states.append(*state);
        }
        // Read inside the transaction, so it covers the entries this push has just logged.
        const qint64 head = headCursor(*business);
        transaction.commit();
        return DevcloudReply::success(QJsonObject{{"server_timestamp", now},
                                                  {"sync", QJsonObject{{"server_cursor", head}}},
                                                  {"pushed_summary", summary},
                                                  {"updated_product_batches", states}},
                                      QStringLiteral("Changes accepted."));
    } catch (const std::exception& error) {
        return DevcloudReply::failure(QHttpServerResponse::StatusCode::InternalServerError,
                                      QString::fromUtf8(error.what()));
    }
}

// Returns the changes after from_cursor, and to_cursor is what the caller sends as from_cursor
// next. With changes at 4, 9 and 12 and a limit of 2, a pull from 0 ends at 9 with has_more true,
// and the next one ends at 12 with has_more false.
QHttpServerResponse DevcloudSync::pull(const QHttpServerRequest& request) {
    const auto business = businessOf(request);
    if (!business)
        return DevcloudReply::unauthenticated();
    const QUrlQuery parameters = request.query();
    bool ok = false;
    qint64 fromCursor = parameters.queryItemValue(QStringLiteral("from_cursor")).toLongLong(&ok);
    // A missing, malformed or negative cursor starts from the beginning of the log.
    if (!ok || fromCursor < 0)
        fromCursor = 0;
    qint64 limit = parameters.queryItemValue(QStringLiteral("limit")).toLongLong(&ok);
    // A limit outside the range falls back to the full page size: with a page size of 500, both 0
    // and 900 give 500, while 50 stays 50.
    if (!ok || limit < 1 || limit > _pageSize)
        limit = _pageSize;
    // last_sync_timestamp is not used to filter: the cursor alone tells what the device has merged, and
    // a time filter would hide changes another device pushed before this device's last push.

    try {
        const QList<RowMap> changes =
            _db.query(QStringLiteral("SELECT cursor, table_name, row_id, row_json FROM sync_changes "
                                     "WHERE business_id = ? AND cursor > ? ORDER BY cursor LIMIT ?"),
                      {*business, fromCursor, limit});
        // An empty page hands back the caller's own cursor, so a device that is up to date does
        // not fall back to 0.
        const qint64 toCursor =
            changes.isEmpty() ? fromCursor : changes.last().value(QStringLiteral("cursor")).toInteger();
        const qint64 serverCursor = headCursor(*business);
        // A row changed twice within the page travels once, in its latest state.
        QHash<QString, int> latest;
        QList<QPair<QString, QJsonObject>> rows;
        for (const RowMap& change : changes) {
            const QString table = change.value(QStringLiteral("table_name")).toText();
            // The line break separates the two parts, so table "a" with id "bc" and table "ab"
            // with id "c" get different keys.
            const QString key = table + QLatin1Char('\n') + change.value(QStringLiteral("row_id")).toText();
            const auto row = qMakePair(table, parseObject(change.value(QStringLiteral("row_json"))));
            // The newer state takes over the position of the first one: changes to A, B and A
            // again give the new A, then B. Entries arrive in cursor order, so the last one seen
            // is the latest.
            if (const auto found = latest.constFind(key); found != latest.constEnd()) {
                rows[*found] = row;
            } else {
                latest.insert(key, static_cast<int>(rows.size()));
                rows.append(row);
            }
        }
        // Rows keep their relative order within a table; tables without changes do not appear in
        // the answer.
        QHash<QString, QJsonArray> byTable;
        for (const auto& [table, row] : rows)
            byTable[table].append(row);
        QJsonObject updates;
        for (auto it = byTable.begin(); it != byTable.end(); ++it)
            updates.insert(it.key(), it.value());
        return DevcloudReply::success(
            QJsonObject{{"server_timestamp", QDateTime::currentSecsSinceEpoch()},
                        {"sync", QJsonObject{{"from_cursor", fromCursor},
                                             {"to_cursor", toCursor},
                                             {"server_cursor", serverCursor},
                                             {"has_more", toCursor < serverCursor}}},
                        {"cloud_updates", updates}});
    } catch (const std::exception& error) {
        return DevcloudReply::failure(QHttpServerResponse::StatusCode::InternalServerError,
                                      QString::fromUtf8(error.what()));
    }
}
