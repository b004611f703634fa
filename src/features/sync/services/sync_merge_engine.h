#pragma once

#include "core/database/row_map.h"
#include "features/sync/services/sync_merge_summary.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QStringList>

#include <functional>

class SqlConnection;

// Writes what the cloud sends into the local tables: the rows of a pulled page, and the batch stock
// states that a push gets back. The cloud's values win; batch stock is never taken from the cloud but
// rebuilt from each batch's opening stock and live movements.
class SyncMergeEngine {
public:
    // Batch ids in the order they were first added.
    class TouchedBatches {
    public:
        void add(const QString& batchId);
        const QStringList& ids() const { return _ids; }

    private:
        QStringList _ids;
        QSet<QString> _seen;
    };

    // Gives the sender its stock back for a transfer that came back rejected while this file held it as
    // pending or did not hold it at all, and for one the file holds as rejected beside its own stock-out
    // and no restore yet. Runs inside the page's transaction after all of the page's rows are merged;
    // adds the batches it changes to `touched`.
    using RejectedTransferRestore = std::function<void(SqlConnection& transaction, const RowMap& transfer,
                                                       const QString& transferId, TouchedBatches& touched)>;

    static SyncMergeEngine& instance();

    // The twenty synchronised tables, each after the tables its foreign keys reference.
    static const QStringList& mergeOrder();

    // Merges one page ("cloud_updates": table name to an array of rows) in one transaction and stores
    // `toCursor` with it when above 0 and past the file's cursor. A row the file cannot take (a
    // constraint refuses it, or a real column would get an infinite or NaN number), a partner transfer row
    // that would change the status of a transfer this file holds as accepted or rejected, and every row
    // referring to a row set aside go to the list of sync conflicts, and the rest of the page is applied. Any
    // other database error throws SqlError after rolling the whole page back. A page up to the cursor a
    // refill reaches (SyncRefillRepository) inserts the rows the file lacks and changes only rows the
    // refill itself inserted.
    SyncMergeSummary applyPullPayload(const QJsonObject& cloudUpdates, SqlConnection& db, qint64 toCursor);

    // A file merged before deleted rows it lacked were taken holds the rows that name them set aside,
    // and its cursor is past the pages that would mend them. Decided once, the first time a pull meets
    // the file: one that had merged pages and holds rows set aside for a row it lacks goes back to
    // cursor 0 for a refill; every other file is marked as owing none, whatever it sets aside later.
    void refillWhenOwed(SqlConnection& db);

    // Writes the batch states the cloud returns after a push, but none holding a number that is not
    // finite; returns the number of batches changed.
    int applyUpdatedBatches(SqlConnection& db, const QJsonArray& batchStates);

    // The partner feature installs its own restore here; an empty function brings back the built-in one.
    void setRejectedTransferRestore(RejectedTransferRestore restore);

    // The batch whose stock a pulled movement affects; empty when there is none.
    QString _resolveBatchIdForMovement(SqlConnection& transaction, const RowMap& movement);
    void _recalculateBatchStock(SqlConnection& transaction, const QString& batchId);
    // Writes the stock-restoring movement of a rejected transfer, once per transfer, with its outbox row.
    void _handlePartnerTransferRejectedOnPull(SqlConnection& transaction, const RowMap& transfer,
                                              const QString& transferId, TouchedBatches& touched);

private:
    SyncMergeEngine() = default;
    void _restoreRejected(SqlConnection& transaction, const RowMap& transfer, const QString& transferId,
                          TouchedBatches& touched);
    // A rejected transfer whose stock-out came in after its answer, or that an earlier version held
    // rejected without restoring, gets its restore at the end of any later page. `handed` were given
    // to the restore already in this page.
    void _restoreStrandedRejections(SqlConnection& transaction, const QSet<QString>& handed,
                                    TouchedBatches& touched);
    // Rebuilds each batch from its opening stock and its own live movements.
    void _recalculateBatchStocks(SqlConnection& transaction, const QStringList& batchIds);

    RejectedTransferRestore _restore;
};
