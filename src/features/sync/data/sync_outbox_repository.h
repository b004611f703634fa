#pragma once

#include "core/database/row_map.h"
#include "core/database/sql_connection.h"

#include <QList>
#include <QObject>
#include <QString>

// The queue of local changes the cloud has not accepted yet. Writers record into it inside their own
// transaction, so a business row and its outbox row are committed or rolled back together.
class SyncOutboxRepository : public QObject {
    Q_OBJECT
public:
    static constexpr int kPushBatchSize = 500;

    static SyncOutboxRepository& instance();

    // Inserts one PENDING row for a row the caller has just written. `transaction` must be the
    // caller's connection with its transaction open. Returns the new outbox id.
    QString recordMutation(SqlConnection& transaction, const QString& operation, const RowMap& payload,
                           const QString& rowId, const QString& tableName);
    // Inserts `row` into `table` and queues it as an INSERT under the row's own id, in the caller's
    // open transaction. `conflict` is for rows whose id is derived, which another device may have
    // written first.
    void insertRecorded(SqlConnection& transaction, const QString& table, const RowMap& row,
                        SqlConflict conflict = SqlConflict::None);
    // Writes `changes` to the row `id` of `table` and queues them, led by the id, as an UPDATE.
    void updateRecorded(SqlConnection& transaction, const QString& table, const QString& id,
                        const RowMap& changes);

    // The oldest PENDING rows, in the order they were written (same-second rows keep their order).
    QList<RowMap> getPendingMutations(int limit = kPushBatchSize);
    int pendingCount();

    void markInFlight(const QStringList& ids);
    void markFailed(const QStringList& ids, const QString& error);
    void markCommitted(const QStringList& ids);
    // Rows left IN_FLIGHT by a push that never finished go back to PENDING.
    int requeueInFlight();

signals:
    // The pending rows may have changed: told once the events queued by then are handled, so a
    // writer's transaction has ended and many rows recorded together tell it once.
    void pendingChanged();

private:
    SyncOutboxRepository() = default;
    void _notePendingChanged();

    bool _changePosted = false;
};
