#include "features/sync/services/sync_service.h"

#include "core/database/app_database.h"
#include "core/database/sql_connection.h"
#include "core/database/sql_error.h"
#include "core/platform/clock.h"
#include "core/platform/platform.h"
#include "core/platform/preferences_store.h"
#include "core/providers/business_data_hub.h"
#include "core/services/api_body.h"
#include "core/services/api_client.h"
#include "core/services/api_error.h"
#include "core/services/api_response.h"
#include "core/services/auth_service.h"
#include "core/services/session_service.h"
#include "core/utils/count_text.h"
#include "core/utils/id_generator.h"
#include "features/sync/data/sync_meta_repository.h"
#include "features/sync/data/sync_outbox_repository.h"
#include "features/sync/data/sync_refill_repository.h"
#include "features/sync/services/first_sync.h"
#include "features/sync/services/refill_progress.h"
#include "features/sync/services/sync_merge_engine.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonValue>

#include <algorithm>
#include <functional>

namespace {
const QString kPushPath = QStringLiteral("/sync/push");

QString errorText(const std::exception& error) {
    if (const auto* api = dynamic_cast<const ApiError*>(&error))
        return api->message();
    if (const auto* sql = dynamic_cast<const SqlError*>(&error))
        return sql->message();
    return QString::fromUtf8(error.what());
}

bool isSuccessAnswer(int status, const std::optional<QJsonObject>& body) {
    return body && status == 200 &&
           (body->value(QStringLiteral("status")).toString() == QLatin1String("success") ||
            body->value(QStringLiteral("success")) == QJsonValue(true));
}

// The text of an answer whose body is not a JSON object.
QString noObjectText(int status) {
    if (status == 404)
        return QStringLiteral("API sync endpoint not found (404). Check server Base URL.");
    if (status >= 500)
        return QStringLiteral("Server internal error (%1).").arg(status);
    return QStringLiteral("Server error (%1)").arg(status);
}

std::optional<QString> messageOf(const QJsonObject& body) {
    const QJsonValue message = body.value(QStringLiteral("message"));
    if (message.isUndefined() || message.isNull())
        return std::nullopt;
    if (message.isString())
        return message.toString();
    return QString::fromUtf8(QJsonDocument(QJsonArray{message}).toJson(QJsonDocument::Compact))
        .mid(1)
        .chopped(1);
}

QJsonObject dataOf(const QJsonObject& body) {
    return body.value(QStringLiteral("data")).toObject();
}

qint64 serverTimeOf(const QJsonObject& data) {
    const QJsonValue time = data.value(QStringLiteral("server_timestamp"));
    if (time.isDouble())
        return static_cast<qint64>(time.toDouble());
    return Platform::clock().nowSeconds();
}

std::optional<qint64> numberAt(const QJsonObject& object, const QString& key) {
    const QJsonValue value = object.value(key);
    if (!value.isDouble())
        return std::nullopt;
    return static_cast<qint64>(value.toDouble());
}

QByteArray pushBody(const SyncPushBatch& batch) {
    QByteArray body("{\"device_id\":\"");
    body.append(SyncService::deviceId.toUtf8());
    body.append("\",\"client_sync_id\":\"");
    body.append(IdGenerator::generate().toUtf8());
    body.append("\",\"changes\":");
    body.append(batch.changesJson());
    body.append('}');
    return body;
}

// A run belongs to the file it started on: once another business's file (or none) is open, the cloud's
// answers are dropped and nothing more is written, recorded or pushed for it.
bool fileChanged(quint64 file) {
    return AppDatabase::instance().generation() != file;
}

// Sales, returns and purchases make the GST reports and the other holders that follow bills stale.
bool bringsBills(const SyncMergeSummary& page) {
    static const QStringList bills{"sales",     "sale_items",    "sales_returns", "sales_return_items",
                                   "purchases", "purchase_items"};
    return std::any_of(bills.begin(), bills.end(),
                       [&](const QString& table) { return page.contains(table); });
}

// Tells the screens what a pull merged, however the pull ends: the bills it brought (the pages on
// screen that show them read them in at once, the others when next shown), or everything once a refill
// ended, as the screens hold the short figures of a file that lacked the rows it brought back.
class PullArrival {
public:
    PullArrival() = default;
    ~PullArrival() {
        if (_refilled)
            BusinessDataHub::instance().reloadAll();
        else if (_bills)
            BusinessDataHub::instance().announceBillWritten();
    }
    PullArrival(const PullArrival&) = delete;
    PullArrival& operator=(const PullArrival&) = delete;
    void note(const SyncMergeSummary& page) { _bills = _bills || bringsBills(page); }
    void refillEnded() { _refilled = true; }
    // The file they were merged into is no longer open: its holders have been dropped already.
    void forget() {
        _bills = false;
        _refilled = false;
    }

private:
    bool _bills = false;
    bool _refilled = false;
};

// Shows a refill's progress while the pull that runs it merges its pages.
class RefillRun {
public:
    // `through` is the refill's old cursor when the pull starts short of it.
    RefillRun(std::optional<qint64> through, qint64 cursor) : _through(through) {
        if (_through)
            RefillProgress::instance().begin(*_through, cursor);
    }
    ~RefillRun() { end(); }
    RefillRun(const RefillRun&) = delete;
    RefillRun& operator=(const RefillRun&) = delete;
    // A page after which the refill has come up to `cursor`; `last` when the cloud has no more.
    // True when the refill ended with it.
    bool reach(qint64 cursor, bool last) {
        if (!_through)
            return false;
        RefillProgress::instance().reach(cursor);
        if (cursor < *_through && !last)
            return false;
        end();
        return true;
    }

private:
    void end() {
        if (_through)
            RefillProgress::instance().end();
        _through.reset();
    }

    std::optional<qint64> _through;
};

// One page of the cloud's changes as a pull reads it, or the failure that ends the pull.
struct PulledAnswer {
    std::optional<SyncResult> failure;
    // The failure is that another business's file (or none) is open now.
    bool fileChanged = false;
    qint64 serverTime = 0;
    qint64 toCursor = 0;
    qint64 serverCursor = 0;
    bool hasMore = false;
    QJsonObject updates;
};

// The page of at most `limit` changes after `cursor`, for the pull that holds the turn on `file`.
QCoro::Task<PulledAnswer> askPage(quint64 file, qint64 cursor, int limit, qint64 since) {
    const QString path = QStringLiteral("/sync/pull?from_cursor=%1&limit=%2&last_sync_timestamp=%3")
                             .arg(cursor)
                             .arg(limit)
                             .arg(since);
    auto request = ApiClient::instance().get(path);
    const ApiResponse response = co_await std::move(request);
    PulledAnswer page;
    if (fileChanged(file)) {
        page.failure = SyncResult::failure(SyncService::businessChangedText);
        page.fileChanged = true;
        co_return page;
    }
    const int status = response.statusCode();
    if (status == 401) {
        page.failure = SyncResult::failure(QStringLiteral("Session expired. Please log in again."));
        co_return page;
    }
    const std::optional<QJsonObject> answer = response.jsonObject();
    if (!answer) {
        page.failure = SyncResult::failure(noObjectText(status));
        co_return page;
    }
    if (!isSuccessAnswer(status, answer)) {
        page.failure = SyncResult::failure(messageOf(*answer).value_or(
            QStringLiteral("Failed to pull cloud updates (HTTP %1).").arg(status)));
        co_return page;
    }
    const QJsonObject data = dataOf(*answer);
    const QJsonObject sync = data.value(QStringLiteral("sync")).toObject();
    page.serverTime = serverTimeOf(data);
    page.toCursor = numberAt(sync, QStringLiteral("to_cursor")).value_or(cursor);
    page.serverCursor = numberAt(sync, QStringLiteral("server_cursor")).value_or(page.toCursor);
    page.hasMore = sync.value(QStringLiteral("has_more")) == QJsonValue(true);
    page.updates = data.value(QStringLiteral("cloud_updates")).toObject();
    co_return page;
}

// The page after `cursor`, short of a refill's old cursor `through`, that a pull merges next. A page
// that holds changes from both sides of the old cursor is asked again with fewer changes, halving, for
// the longest that ends at the old cursor or before: the cloud's page names no change's place in its
// log, and the changes up to the old cursor are a refill's, which leave the rows the file held as they
// are, while those after it merge as any page's. The next page then starts past the old cursor.
QCoro::Task<PulledAnswer> askRefillPage(quint64 file, qint64 cursor, qint64 since, qint64 through) {
    auto whole = askPage(file, cursor, SyncService::pullPageLimit, since);
    PulledAnswer page = co_await std::move(whole);
    int reachesPast = SyncService::pullPageLimit;
    int endsBefore = 0;
    while (!page.failure && page.toCursor > through && reachesPast - endsBefore > 1) {
        const int limit = (endsBefore + reachesPast) / 2;
        auto ask = askPage(file, cursor, limit, since);
        PulledAnswer shorter = co_await std::move(ask);
        if (shorter.failure)
            co_return shorter;
        if (shorter.toCursor > through) {
            reachesPast = limit;
            continue;
        }
        endsBefore = limit;
        page = std::move(shorter);
    }
    co_return page;
}

std::optional<qint64> firstPresent(std::initializer_list<QString> keys) {
    for (const QString& key : keys) {
        if (const auto value = Platform::preferences().getInt(key))
            return value;
    }
    return std::nullopt;
}
} // namespace

SyncService& SyncService::instance() {
    static SyncService service;
    return service;
}

const QStringList& SyncService::coreTables() {
    static const QStringList tables{"products",   "customers", "suppliers", "purchases",      "sales",
                                    "categories", "units",     "godowns",   "product_batches"};
    return tables;
}

QString SyncService::_scopedKey(const QString& baseKey) const {
    const auto businessId = SessionService::instance().getActiveBusinessId();
    if (businessId && !businessId->isEmpty())
        return baseKey + QStringLiteral("_biz_") + *businessId;
    return baseKey;
}

qint64 SyncService::getLastSyncTimestamp() const {
    return firstPresent({_scopedKey(lastSyncKey), _scopedKey(lastPullKey), lastSyncKey}).value_or(0);
}

qint64 SyncService::getLastPullTimestamp() const {
    return firstPresent({_scopedKey(lastPullKey), _scopedKey(lastSyncKey), lastPullKey}).value_or(0);
}

qint64 SyncService::getLastPushTimestamp() const {
    return firstPresent({_scopedKey(lastPushKey), lastPushKey}).value_or(0);
}

void SyncService::setLastSyncTimestamp(qint64 seconds) {
    Platform::preferences().setInt(_scopedKey(lastSyncKey), seconds);
    Platform::preferences().setInt(_scopedKey(lastPullKey), seconds);
}

void SyncService::setLastPullTimestamp(qint64 seconds) {
    Platform::preferences().setInt(_scopedKey(lastPullKey), seconds);
    Platform::preferences().setInt(_scopedKey(lastSyncKey), seconds);
}

void SyncService::setLastPushTimestamp(qint64 seconds) {
    Platform::preferences().setInt(_scopedKey(lastPushKey), seconds);
}

qint64 SyncService::getLastServerCursor() const {
    return SyncMetaRepository::instance().getLastPullCursor();
}

void SyncService::setLastServerCursor(qint64 cursor) {
    SyncMetaRepository::instance().advancePullCursor(cursor);
    Platform::preferences().setInt(_scopedKey(lastCursorKey), getLastServerCursor());
}

bool SyncService::isNeverSynchronised() const {
    return !SyncMetaRepository::instance().hasPullCursor();
}

bool SyncService::_fullCopyDue(SqlConnection& db) const {
    SyncMetaRepository& meta = SyncMetaRepository::instance();
    if (meta.getString(fullCopyKey))
        return meta.getInt(fullCopyKey) == 0;
    return !meta.hasPullCursor() && _hasPreExistingLocalData(db);
}

bool SyncService::_hasPreExistingLocalData(SqlConnection& db) const {
    for (const QString& table : coreTables()) {
        if (db.queryValue(QStringLiteral("SELECT COUNT(*) FROM ") + sqlQuoteIdentifier(table)).toInteger() >
            0)
            return true;
    }
    return false;
}

bool SyncService::isDatabaseEmpty(SqlConnection& db) const {
    for (const QString& table : coreTables()) {
        try {
            if (db.queryValue(QStringLiteral("SELECT COUNT(*) FROM ") + sqlQuoteIdentifier(table))
                    .toInteger() > 0)
                return false;
        } catch (const SqlError&) {
            // A table that cannot be counted holds nothing this check could use.
        }
    }
    return true;
}

SyncPushBatch SyncService::_gatherLocalChanges(SqlConnection& db) const {
    SyncPushBatch batch;
    for (const QString& table : SyncMergeEngine::mergeOrder()) {
        for (const RowMap& row : db.query(QStringLiteral("SELECT * FROM ") + sqlQuoteIdentifier(table)))
            batch.addRow(table, row.toJsonText().toUtf8());
    }
    return batch;
}

SyncPushBatch SyncService::_batchOfPending(const QList<RowMap>& pending) const {
    SyncPushBatch batch;
    for (const RowMap& row : pending) {
        batch.addOutboxId(row.value(QStringLiteral("id")).toText());
        const QString table = row.value(QStringLiteral("table_name")).toText();
        const SqlValue payload = row.value(QStringLiteral("payload"));
        if (table.isEmpty() || payload.isNull())
            continue;
        const QByteArray text = payload.toText().toUtf8();
        QJsonParseError error;
        QJsonDocument::fromJson(text, &error);
        if (error.error == QJsonParseError::NoError) {
            batch.addRow(table, text);
        } else {
            // Not JSON: sent as the text it is.
            const QByteArray quoted =
                QJsonDocument(QJsonArray{QJsonValue(payload.toText())}).toJson(QJsonDocument::Compact);
            batch.addRow(table, quoted.mid(1, quoted.size() - 2));
        }
    }
    return batch;
}

QCoro::Task<SyncResult> SyncService::pushToCloud() {
    const quint64 file = AppDatabase::instance().generation();
    co_await _pushTurn.take(file);
    const SyncTurn::Hold hold(_pushTurn, file);
    // Checked once the turn has come: the sign-in may have ended, or moved to another business, while
    // this push waited.
    if (!AuthService::instance().isAuthenticated())
        co_return SyncResult::failure(QStringLiteral("You must be logged in to push data to cloud."));
    if (fileChanged(file))
        co_return SyncResult::failure(businessChangedText);
    QCoro::Task<SyncResult> push = _push(file);
    co_return co_await push;
}

QCoro::Task<SyncResult> SyncService::_push(quint64 file) {
    QStringList ids;
    try {
        auto& outbox = SyncOutboxRepository::instance();
        // Pushes take turns, so rows still in flight now were left by one that never finished.
        outbox.requeueInFlight();
        auto db = AppDatabase::instance().database();

        const QList<RowMap> pending = outbox.getPendingMutations();
        SyncPushBatch batch;
        // The copy goes before anything else leaves the file: sent after its outbox, it would put rows
        // over what other devices made of them meanwhile. It holds every row as it stands, so it also
        // carries what the pending rows would send, and settles them.
        const bool fullCopy = _fullCopyDue(*db);
        if (fullCopy) {
            batch = _gatherLocalChanges(*db);
            for (const RowMap& row : pending)
                batch.addOutboxId(row.value(QStringLiteral("id")).toText());
        } else {
            batch = _batchOfPending(pending);
        }
        ids = batch.outboxIds();
        const int count = batch.rowCount();
        if (count == 0)
            co_return SyncResult{true, QStringLiteral("No local records found to push."), {}, {}, {}, {}, {}};

        outbox.markInFlight(ids);
        // The full copy goes in requests of the same size as every other push.
        const QList<SyncPushBatch> parts =
            fullCopy ? batch.split(SyncOutboxRepository::kPushBatchSize) : QList<SyncPushBatch>{batch};
        qint64 serverTime = 0;
        std::optional<qint64> cursor;
        std::optional<QJsonObject> pushedSummary;
        QJsonArray batchStates;
        for (const SyncPushBatch& part : parts) {
            const ApiResponse response =
                co_await ApiClient::instance().post(kPushPath, ApiBody::fromJsonText(pushBody(part)));
            // The rows stay in flight in their own file, which its next push sends again.
            if (fileChanged(file))
                co_return SyncResult::failure(businessChangedText);
            const int status = response.statusCode();
            if (status == 401) {
                const QString text = QStringLiteral("Session expired. Please log in again.");
                outbox.markFailed(ids, text);
                co_return SyncResult::failure(text);
            }
            const std::optional<QJsonObject> answer = response.jsonObject();
            if (!isSuccessAnswer(status, answer)) {
                const QString text =
                    answer ? messageOf(*answer).value_or(QStringLiteral("Push failed with server error."))
                           : noObjectText(status);
                outbox.markFailed(ids, text);
                co_return SyncResult::failure(text);
            }
            const QJsonObject data = dataOf(*answer);
            serverTime = serverTimeOf(data);
            if (const auto partCursor =
                    numberAt(data.value(QStringLiteral("sync")).toObject(), QStringLiteral("server_cursor")))
                cursor = partCursor;
            if (data.value(QStringLiteral("pushed_summary")).isObject())
                pushedSummary = data.value(QStringLiteral("pushed_summary")).toObject();
            const QJsonValue states = data.contains(QStringLiteral("updated_product_batches"))
                                          ? data.value(QStringLiteral("updated_product_batches"))
                                          : answer->value(QStringLiteral("updated_product_batches"));
            const QJsonArray partStates = states.toArray();
            if (!partStates.isEmpty())
                SyncMergeEngine::instance().applyUpdatedBatches(*db, partStates);
            for (const QJsonValue& state : partStates)
                batchStates.append(state);
        }

        outbox.markCommitted(ids);
        // Once the cloud holds the whole file, later pushes before the first pull send only the outbox:
        // another copy would put this file's older rows over what other devices pushed since.
        // The time is never 0, which would read as still owed.
        if (fullCopy)
            SyncMetaRepository::instance().setInt(
                fullCopyKey, serverTime > 0 ? serverTime : Platform::clock().nowSeconds());
        setLastPushTimestamp(serverTime);
        setLastSyncTimestamp(serverTime);
        // The answer's cursor is the cloud's head, past whatever other devices pushed since this
        // device's last pull: only pulls move the pull cursor, and this device's own rows coming back
        // with the next pull merge to what they are.
        QString message =
            QStringLiteral("Successfully pushed %1.").arg(CountText::of(count, QStringLiteral("record")));
        if (!batchStates.isEmpty())
            message += QStringLiteral(" Updated the stock of %1.")
                           .arg(CountText::of(batchStates.size(), QStringLiteral("batch"),
                                              QStringLiteral("batches")));
        co_return SyncResult{true, message, serverTime, cursor, pushedSummary, {}, batchStates, count};
    } catch (const std::exception& error) {
        const QString text = QStringLiteral("Push error: ") + errorText(error);
        qWarning().noquote() << text;
        try {
            SyncOutboxRepository::instance().markFailed(ids, text);
        } catch (const std::exception& markError) {
            qWarning().noquote() << "SyncService: could not return the pushed rows to pending:"
                                 << errorText(markError);
        }
        co_return SyncResult::failure(text);
    }
}

QCoro::Task<SyncResult> SyncService::pullFromCloud(std::optional<qint64> overrideCursor,
                                                   std::optional<qint64> overrideSinceTimestamp) {
    const quint64 file = AppDatabase::instance().generation();
    co_await _pullTurn.take(file);
    const SyncTurn::Hold hold(_pullTurn, file);
    auto pull = _pull(file, overrideCursor, overrideSinceTimestamp, nullptr);
    co_return co_await std::move(pull);
}

QCoro::Task<SyncResult> SyncService::_pull(quint64 file, std::optional<qint64> fromCursor,
                                           std::optional<qint64> sinceTimestamp, qint64* reached) {
    // Checked once the turn has come: the sign-in may have ended, or moved to another business, while
    // this pull waited.
    if (!AuthService::instance().isAuthenticated())
        co_return SyncResult::failure(QStringLiteral("You must be logged in to pull data from cloud."));
    if (fileChanged(file))
        co_return SyncResult::failure(businessChangedText);
    PullArrival arrival;
    try {
        SyncMergeEngine::instance().refillWhenOwed(*AppDatabase::instance().database());
        // Read in the turn, so after the pull ahead of this one: it starts where that one stopped.
        qint64 cursor = fromCursor ? *fromCursor : getLastServerCursor();
        const qint64 since = sinceTimestamp ? *sinceTimestamp : getLastSyncTimestamp();
        if (reached)
            *reached = cursor;
        if (_fullCopyDue(*AppDatabase::instance().database())) {
            qDebug().noquote()
                << "SyncService: Pre-existing local data detected on initial pull. Executing Push-First...";
            // Owed from now on until a push has sent it, whatever cursor a pull stores meanwhile.
            SyncMetaRepository& meta = SyncMetaRepository::instance();
            if (!meta.getString(fullCopyKey))
                meta.setInt(fullCopyKey, 0);
            const SyncResult pushed = co_await pushToCloud();
            if (fileChanged(file))
                co_return SyncResult::failure(businessChangedText);
            if (!pushed.success)
                co_return SyncResult::failure(
                    QStringLiteral("Failed to push pre-existing local data before pull: ") + pushed.message);
        }

        SyncMergeSummary summary;
        qint64 serverTime = Platform::clock().nowSeconds();
        qint64 serverCursor = cursor;
        const std::optional<qint64> owed =
            SyncRefillRepository::instance().running(*AppDatabase::instance().database());
        const qint64 refillThrough = owed.value_or(0);
        RefillRun refill(owed, cursor);
        int counted = 0;
        for (;;) {
            auto ask = cursor < refillThrough ? askRefillPage(file, cursor, since, refillThrough)
                                              : askPage(file, cursor, pullPageLimit, since);
            const PulledAnswer answer = co_await std::move(ask);
            if (answer.fileChanged)
                arrival.forget();
            if (answer.failure)
                co_return *answer.failure;
            serverTime = answer.serverTime;
            const qint64 toCursor = answer.toCursor;
            serverCursor = answer.serverCursor;
            const bool hasMore = answer.hasMore;
            const QJsonObject& updates = answer.updates;

            const SyncMergeSummary page = SyncMergeEngine::instance().applyPullPayload(
                updates, *AppDatabase::instance().database(), toCursor);
            summary.merge(page);
            arrival.note(page);
            setLastPullTimestamp(serverTime);
            setLastSyncTimestamp(serverTime);
            setLastServerCursor(toCursor);
            if (reached)
                *reached = toCursor;
            const bool last = toCursor <= cursor || !hasMore;
            if (refill.reach(toCursor, last))
                arrival.refillEnded();
            if (last)
                break;
            // The pages up to a refill's old cursor bring back what the file held: they count for no
            // limit, so the changes after it follow in the same pull.
            if (toCursor > refillThrough && ++counted >= maxPullPages)
                break;
            cursor = toCursor;
        }

        const int total = summary.total();
        const QString message = total < 1
                                    ? QStringLiteral("Local database is already synchronized with cloud.")
                                    : QStringLiteral("Successfully pulled and merged %1 from cloud.")
                                          .arg(CountText::of(total, QStringLiteral("record")));
        FirstSync::instance().pullSucceeded();
        co_return SyncResult{true, message, serverTime, serverCursor, {}, summary, {}};
    } catch (const std::exception& error) {
        const QString text = QStringLiteral("Pull error: ") + errorText(error);
        qWarning().noquote() << text;
        co_return SyncResult::failure(text);
    }
}

QCoro::Task<std::optional<SyncResult>> SyncService::pullOwedRefill() {
    const quint64 file = AppDatabase::instance().generation();
    co_await _pullTurn.take(file);
    const SyncTurn::Hold hold(_pullTurn, file);
    // Judged in the turn, so no pull is under way when the file's cursor goes back.
    if (!AuthService::instance().isAuthenticated() || fileChanged(file))
        co_return std::nullopt;
    try {
        SqlConnection& db = *AppDatabase::instance().database();
        SyncMergeEngine::instance().refillWhenOwed(db);
        if (!SyncRefillRepository::instance().running(db))
            co_return std::nullopt;
    } catch (const std::exception& error) {
        co_return SyncResult::failure(QStringLiteral("Pull error: ") + errorText(error));
    }
    auto pull = _pull(file, std::nullopt, std::nullopt, nullptr);
    co_return co_await std::move(pull);
}

QCoro::Task<SyncResult> SyncService::pullEverything(std::function<void(int)> progress) {
    const quint64 file = AppDatabase::instance().generation();
    co_await _pullTurn.take(file);
    const SyncTurn::Hold hold(_pullTurn, file);
    // An empty file asks with no since time: the business's sync times may be those of a file set
    // aside or lost. Whether the file sends its full copy first is the file's own matter.
    qint64 since = 0;
    try {
        if (!isDatabaseEmpty(*AppDatabase::instance().database()))
            since = getLastSyncTimestamp();
    } catch (const std::exception& error) {
        co_return SyncResult::failure(QStringLiteral("Pull error: ") + errorText(error));
    }
    auto pull = _pullUntilHead(file, std::nullopt, since, std::move(progress));
    SyncResult result = co_await std::move(pull);
    if (result.success)
        result.message = QStringLiteral("Copied %1 changes from the cloud; the shop's data is up to date.")
                             .arg(result.pulledSummary ? result.pulledSummary->total() : 0);
    co_return result;
}

QCoro::Task<SyncResult> SyncService::_pullUntilHead(quint64 file, std::optional<qint64> firstCursor,
                                                    qint64 since, std::function<void(int)> progress) {
    SyncMergeSummary merged;
    std::optional<qint64> from = firstCursor;
    for (;;) {
        qint64 reached = 0;
        auto pull = _pull(file, from, since, &reached);
        SyncResult result = co_await std::move(pull);
        if (!result.success)
            co_return result;
        if (result.pulledSummary)
            merged.merge(*result.pulledSummary);
        if (progress)
            progress(merged.total());
        // Done once the pull reached the cloud's head, or when it moved no further.
        const bool movedOn = !from || reached > *from;
        if (!movedOn || reached >= result.serverCursor.value_or(reached)) {
            result.pulledSummary = merged;
            co_return result;
        }
        from = reached;
    }
}

QCoro::Task<std::optional<SyncResult>> SyncService::checkAndTriggerLoginInitialYearPull() {
    const quint64 file = AppDatabase::instance().generation();
    co_await _pullTurn.take(file);
    const SyncTurn::Hold hold(_pullTurn, file);
    // Judged in the turn: a pull ahead of this one may have filled the file.
    if (!AuthService::instance().isAuthenticated() || fileChanged(file))
        co_return std::nullopt;
    const bool empty = isDatabaseEmpty(*AppDatabase::instance().database());
    const qint64 lastPull = getLastPullTimestamp();
    const qint64 lastPush = getLastPushTimestamp();
    if (!empty || (lastPull <= 0 && lastPush <= 0))
        co_return std::nullopt;

    const QDateTime start(QDate(Platform::clock().today().year(), 1, 1), QTime(0, 0));
    const qint64 since = start.toSecsSinceEpoch();
    qDebug().noquote()
        << QStringLiteral(
               "SyncService: Empty DB with existing sync timestamps (pull: %1, push: %2) detected on login.")
               .arg(lastPull)
               .arg(lastPush);
    qDebug().noquote() << QStringLiteral("Triggering pull from first day of year: %1 (%2)")
                              .arg(since)
                              .arg(start.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")));
    // From cursor 0 with a since time, and on until the cloud has no more: the page limit of one pull
    // would leave an emptied file without most of its shop. An empty file owes the cloud no copy.
    auto pull = _pullUntilHead(file, 0, since, {});
    SyncResult result = co_await std::move(pull);
    if (result.success) {
        const qint64 time = result.serverTimestamp.value_or(since);
        setLastPullTimestamp(time);
        setLastSyncTimestamp(time);
        // Each merged page stored its cursor already.
    }
    co_return result;
}
