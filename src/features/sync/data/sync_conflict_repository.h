#pragma once

#include "features/sync/data/sync_conflict.h"

#include <QList>
#include <QSet>
#include <QString>

class SqlConnection;

// The business file's own list of pulled rows the merge set aside: a row this file cannot take (a
// unique value another local row holds, a NOT NULL column without a value, a reference to a row this
// file lacks) and the rows that depend on it. The list is local bookkeeping, never pushed; a later
// pull that brings a version the file can take applies it and takes it off the list.
class SyncConflictRepository {
public:
    static SyncConflictRepository& instance();

    // "table" + '\n' + "row id" of every listed row.
    static QString keyOf(const QString& table, const QString& rowId);
    QSet<QString> keys(SqlConnection& db);
    // True when a listed row was refused for naming a row this file lacks.
    bool holdsRowsLackingAParent(SqlConnection& db);
    // Lists the row (again, with the newer reason and time when it is listed already).
    void setAside(SqlConnection& transaction, const SyncConflict& conflict);
    void resolve(SqlConnection& transaction, const QString& table, const QString& rowId);

    // Of the current business file, oldest first.
    QList<SyncConflict> conflicts();
    int count();

private:
    SyncConflictRepository() = default;
};
