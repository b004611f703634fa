/*
 * Takes a row out of the database with the rows that refer to it, directly or through others, and
 * records a conflict for each dependent row. The foreign keys come from the schema itself, so new
 * references between the merged tables are followed too. One sync_meta entry goes last, on the
 * same connection.
 */
#include "support/older_merge.h"

#include "core/database/row_map.h"
#include "core/database/sql_connection.h"
#include "core/platform/clock.h"
#include "core/platform/platform.h"
#include "features/sync/data/sync_conflict_repository.h"
#include "features/sync/data/sync_refill_repository.h"
#include "features/sync/services/sync_merge_engine.h"

namespace {
// References are removed before the row they name, so enforced foreign keys hold at each delete:
// if C names B and B names A, the order is C, B, A. `named` is false for the starting row, which
// gets no conflict entry.
void drop(SqlConnection& db, const QString& table, const QString& id, bool named) {
    for (const QString& child : SyncMergeEngine::mergeOrder())
        for (const RowMap& reference :
             db.query("SELECT \"from\" FROM pragma_foreign_key_list(?) WHERE \"table\" = ?", {child, table}))
            for (const RowMap& row : db.query(QStringLiteral("SELECT id FROM %1 WHERE %2 = ?")
                                                  .arg(child, reference.value("from").toText()),
                                              {id}))
                drop(db, child, row.value("id").toText(), true);
    db.execute(QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(table), {id});
    if (named)
        SyncConflictRepository::instance().setAside(
            db, {table, id, QStringLiteral("FOREIGN KEY constraint failed"), Platform::clock().nowMs()});
}
} // namespace

void leaveAsAnOlderMergeDid(SqlConnection& transaction, const QString& table, const QString& id) {
    drop(transaction, table, id, false);
    transaction.execute(QStringLiteral("DELETE FROM sync_meta WHERE key = ?"),
                        {SyncRefillRepository::throughKey});
}
