/*
 * Keeps the queue of local changes in the sync_outbox table. A recorded change starts as PENDING,
 * becomes IN_FLIGHT when a push takes it, and is then deleted once committed or set back to
 * PENDING after a failure. Recording runs on the caller's open transaction, while the queue's own
 * reads and status changes use the current database handle. Changes to the queue are announced
 * through one shared, delayed signal.
 */
#include "features/sync/data/sync_outbox_repository.h"

#include "core/database/app_database.h"
#include "core/database/sql_connection.h"
#include "core/database/sql_error.h"
#include "core/platform/clock.h"
#include "core/platform/platform.h"
#include "core/utils/id_generator.h"

#include <QTimer>

namespace {
// Builds the marks for an IN list: 3 gives "?,?,?". A count of 0 gives an empty text, which is why
// the callers return early on an empty id list.
QString placeholders(int count) {
    QStringList marks;
    marks.reserve(count);
    for (int i = 0; i < count; ++i)
        marks.append(QStringLiteral("?"));
    return marks.join(QLatin1Char(','));
}

// Turns the ids into bind values in the same order, one for each mark from placeholders.
QList<SqlValue> bound(const QStringList& ids) {
    QList<SqlValue> values;
    values.reserve(ids.size());
    for (const QString& id : ids)
        values.append(id);
    return values;
}
} // namespace

SyncOutboxRepository& SyncOutboxRepository::instance() {
    static SyncOutboxRepository repository;
    return repository;
}

QString SyncOutboxRepository::recordMutation(SqlConnection& transaction, const QString& operation,
                                             const RowMap& payload, const QString& rowId,
                                             const QString& tableName) {
    // Checked before the outbox insert: outside a transaction the queued row could be kept while
    // the change it describes is not, or the reverse.
    if (!transaction.inTransaction())
        throw SqlError(QStringLiteral("An outbox row must be recorded inside the writer's transaction."));
    const QString id = IdGenerator::generate();
    // The payload is a JSON snapshot taken now, so later edits of the business row do not alter
    // what is queued here; they need a record of their own. created_at has whole seconds only, so
    // it cannot order rows by itself.
    transaction.insert(QStringLiteral("sync_outbox"),
                       RowMap{{QStringLiteral("id"), id},
                              {QStringLiteral("business_id"), SqlValue()},
                              {QStringLiteral("table_name"), tableName},
                              {QStringLiteral("row_id"), rowId},
                              {QStringLiteral("operation"), operation.toUpper()},
                              {QStringLiteral("payload"), payload.toJsonText()},
                              {QStringLiteral("created_at"), Platform::clock().nowSeconds()},
                              {QStringLiteral("status"), QStringLiteral("PENDING")},
                              {QStringLiteral("attempt_count"), 0},
                              {QStringLiteral("last_attempt_at"), SqlValue()},
                              {QStringLiteral("last_error"), SqlValue()}},
                       SqlConflict::Replace);
    _notePendingChanged();
    return id;
}

// Gathers many changes into one signal: 50 rows recorded in a row post a single timer, because the
// flag turns the other 49 calls away.
void SyncOutboxRepository::_notePendingChanged() {
    if (_changePosted)
        return;
    _changePosted = true;
    // A zero timer fires from the event loop, after the code now running has returned to it;
    // emitting directly would let listeners count rows inside a transaction still open.
    QTimer::singleShot(0, this, [this] {
        // Cleared before the signal, so a change made by a listener posts a new one instead of
        // being swallowed.
        _changePosted = false;
        emit pendingChanged();
    });
}

void SyncOutboxRepository::insertRecorded(SqlConnection& transaction, const QString& table, const RowMap& row,
                                          SqlConflict conflict) {
    // The row must carry its own "id", because the outbox row_id is read from it.
    transaction.insert(table, row, conflict);
    recordMutation(transaction, QStringLiteral("INSERT"), row, row.value(QStringLiteral("id")).text(), table);
}

void SyncOutboxRepository::updateRecorded(SqlConnection& transaction, const QString& table, const QString& id,
                                          const RowMap& changes) {
    transaction.update(table, changes, QStringLiteral("id = ?"), {id});
    // The payload holds the id and the changed columns only, not the full row: changing just a
    // name queues the id and the name.
    RowMap payload{{QStringLiteral("id"), id}};
    for (const auto& [column, value] : changes)
        payload.set(column, value);
    recordMutation(transaction, QStringLiteral("UPDATE"), payload, id, table);
}

// Reading claims nothing: the rows stay PENDING, and a second call returns them again until
// markInFlight is called with their ids.
QList<RowMap> SyncOutboxRepository::getPendingMutations(int limit) {
    // rowid breaks ties within a second: a header goes before its lines, and two updates of one row
    // keep their order.
    return AppDatabase::instance().database()->query(
        QStringLiteral(
            "SELECT * FROM sync_outbox WHERE status = 'PENDING' ORDER BY created_at ASC, rowid ASC LIMIT ?"),
        {limit});
}

// Rows IN_FLIGHT are left out, so the count drops while a push is under way and rises again if it
// fails.
int SyncOutboxRepository::pendingCount() {
    return static_cast<int>(
        AppDatabase::instance()
            .database()
            ->queryValue(QStringLiteral("SELECT COUNT(*) FROM sync_outbox WHERE status = 'PENDING'"))
            .toInteger());
}

void SyncOutboxRepository::markInFlight(const QStringList& ids) {
    if (ids.isEmpty())
        return;
    // The time comes first because its mark stands in the SET part, ahead of the ids in the IN
    // list.
    QList<SqlValue> values{Platform::clock().nowSeconds()};
    values.append(bound(ids));
    // attempt_count grows here, when an attempt starts, so an attempt that is cut off is counted
    // too.
    AppDatabase::instance().database()->execute(
        QStringLiteral("UPDATE sync_outbox SET status = 'IN_FLIGHT', last_attempt_at = ?, "
                       "attempt_count = attempt_count + 1 WHERE id IN (%1)")
            .arg(placeholders(static_cast<int>(ids.size()))),
        values);
    _notePendingChanged();
}

// created_at is untouched, so a failed change returns to its old place in the queue, ahead of
// newer ones. The attempt count is kept as well.
void SyncOutboxRepository::markFailed(const QStringList& ids, const QString& error) {
    if (ids.isEmpty())
        return;
    QList<SqlValue> values{error};
    values.append(bound(ids));
    AppDatabase::instance().database()->execute(
        QStringLiteral("UPDATE sync_outbox SET status = 'PENDING', last_error = ? WHERE id IN (%1)")
            .arg(placeholders(static_cast<int>(ids.size()))),
        values);
    _notePendingChanged();
}

// Accepted changes are deleted rather than marked, so the table does not grow with finished work.
void SyncOutboxRepository::markCommitted(const QStringList& ids) {
    if (ids.isEmpty())
        return;
    AppDatabase::instance().database()->execute(QStringLiteral("DELETE FROM sync_outbox WHERE id IN (%1)")
                                                    .arg(placeholders(static_cast<int>(ids.size()))),
                                                bound(ids));
    _notePendingChanged();
}

// Takes every IN_FLIGHT row, whichever push marked it, so it must not run while a push is still
// waiting for its answer.
int SyncOutboxRepository::requeueInFlight() {
    auto db = AppDatabase::instance().database();
    db->execute(QStringLiteral("UPDATE sync_outbox SET status = 'PENDING' WHERE status = 'IN_FLIGHT'"));
    // Must be read straight after the update, before another statement on this connection changes
    // the number.
    const int requeued = db->changes();
    if (requeued > 0)
        _notePendingChanged();
    return requeued;
}
