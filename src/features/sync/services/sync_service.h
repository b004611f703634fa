#pragma once

#include "features/sync/services/sync_push_batch.h"
#include "features/sync/services/sync_result.h"
#include "features/sync/services/sync_turn.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class RowMap;
class SqlConnection;

// Push of the outbox to the cloud, paged pull of the cloud's changes, and the per-business bookkeeping
// of both (the pull cursor in the business file, the times in the preferences store). Push and pull
// never throw: every outcome is a SyncResult.
class SyncService {
public:
    static SyncService& instance();

    static inline const QString deviceId = QStringLiteral("VINTREL_CLIENT_APP");
    static constexpr int pullPageLimit = 500;
    static constexpr int maxPullPages = 20;
    static inline const QString lastSyncKey = QStringLiteral("retailer_last_sync_timestamp");
    static inline const QString lastPullKey = QStringLiteral("retailer_last_pull_timestamp");
    static inline const QString lastPushKey = QStringLiteral("retailer_last_push_timestamp");
    static inline const QString lastCursorKey = QStringLiteral("retailer_last_server_cursor");
    // Kept in the business file: when the full copy of the file reached the cloud, or 0 while it is
    // owed.
    static inline const QString fullCopyKey = QStringLiteral("full_copy_pushed_at");
    // The result of a push or pull whose business file was closed while it waited for the cloud.
    static inline const QString businessChangedText =
        QStringLiteral("The sync was stopped because the signed-in business changed.");

    // The tables that tell whether a file already holds business data.
    static const QStringList& coreTables();

    // The base key followed by "_biz_" and the active business id; the base key while no business is active.
    QString _scopedKey(const QString& baseKey) const;
    qint64 getLastSyncTimestamp() const;
    qint64 getLastPullTimestamp() const;
    qint64 getLastPushTimestamp() const;
    void setLastSyncTimestamp(qint64 seconds);
    void setLastPullTimestamp(qint64 seconds);
    void setLastPushTimestamp(qint64 seconds);
    qint64 getLastServerCursor() const;
    void setLastServerCursor(qint64 cursor);

    bool _hasPreExistingLocalData(SqlConnection& db) const;
    // Every row of the synchronised tables: the full copy of a file that was never synchronised.
    SyncPushBatch _gatherLocalChanges(SqlConnection& db) const;
    // The pending outbox rows grouped for one request; every row's id is settled by it, also the rows
    // that cannot be sent.
    SyncPushBatch _batchOfPending(const QList<RowMap>& pending) const;
    // Like _hasPreExistingLocalData, but a table that cannot be counted counts as empty.
    bool isDatabaseEmpty(SqlConnection& db) const;

    // One push at a time: a push asked for while another runs (the scheduler's, the settings page's, the
    // one after a partner transfer) waits for it and then sends what is pending by then.
    QCoro::Task<SyncResult> pushToCloud();
    bool isPushing() const { return _pushTurn.isTaken(); }
    // Pages of the cloud's changes after the cursor, at most maxPullPages of them besides those of a
    // refill: a file owed one (see SyncMergeEngine::refillWhenOwed) takes every page up to its old cursor
    // and then at most maxPullPages more, and once the refill has passed the old cursor the state holders
    // reload, as the screens showed the file's short figures until then. One pull at a time,
    // shared with pullEverything and checkAndTriggerLoginInitialYearPull: a pull asked for while another
    // runs waits for it, then reads the cursor that one reached and answers what it merged itself. A file
    // that owes the cloud its full copy sends it before the first page.
    QCoro::Task<SyncResult> pullFromCloud(std::optional<qint64> overrideCursor = std::nullopt,
                                          std::optional<qint64> overrideSinceTimestamp = std::nullopt);
    // True while the business file holds no pull cursor of its own: no pull ever succeeded into it (a
    // new file, or one made again after the old one was lost), whatever sync times the preferences
    // still hold for the business.
    bool isNeverSynchronised() const;
    // Whether the cloud still waits for the full copy of the file: it held rows when it had no pull
    // cursor yet (its own rows, or a file brought from elsewhere, may be missing from its outbox), and
    // no push has sent the copy since. Judged by the file alone, never by the preferences' sync times.
    bool _fullCopyDue(SqlConnection& db) const;
    // Everything the cloud holds for the business after the file's stored cursor, from the start of
    // time: pulls again until the cloud has no more, telling `progress` the changes merged so far after
    // each pull. Stops at the first failed pull, whose result it answers; the pages merged before stay.
    QCoro::Task<SyncResult> pullEverything(std::function<void(int)> progress);
    // Pulls again from 1 January, until the cloud has no more, when the business file is empty although
    // the business has synchronised before (the file was removed or replaced). Nothing when no pull was
    // needed.
    QCoro::Task<std::optional<SyncResult>> checkAndTriggerLoginInitialYearPull();
    // Runs the refill the file is owed, if any, at once, as the pull above runs it. Nothing when none
    // is owed or the refill has passed its old cursor already.
    QCoro::Task<std::optional<SyncResult>> pullOwedRefill();

private:
    SyncService() = default;

    // One pull of up to maxPullPages pages from `fromCursor` (else the file's cursor) with `since` (else
    // the stored sync time), for the pull that holds the turn on `file`; `reached` is set to the cursor
    // after the last page merged.
    QCoro::Task<SyncResult> _pull(quint64 file, std::optional<qint64> fromCursor, std::optional<qint64> since,
                                  qint64* reached);
    // Pulls from `firstCursor` (else the file's cursor) with `since`, each pull going on where the one
    // before stopped, until the file holds the cloud's head; the result carries the counts of every
    // pull. Runs in the turn of one pull.
    QCoro::Task<SyncResult> _pullUntilHead(quint64 file, std::optional<qint64> firstCursor, qint64 since,
                                           std::function<void(int)> progress);
    // `file` is the database generation the push started on.
    QCoro::Task<SyncResult> _push(quint64 file);

    SyncTurn _pushTurn;
    SyncTurn _pullTurn;
};
