#pragma once

#include "core/database/row_map.h"

#include <QList>
#include <QString>
#include <QStringList>

// A master table (units, categories, godowns, parties) whose every write is one transaction with its
// outbox row, so the row and its change for the cloud are kept or lost together. Rows are
// deactivated by stamping deleted_at, never deleted.
class RecordedTable {
public:
    // `searchColumns` are matched with LIKE by getAll; `orderBy` is its ORDER BY clause. Both are
    // fixed by the caller's code, never taken from input.
    RecordedTable(QString table, QStringList searchColumns, QString orderBy);

    // Every row (deactivated ones only when asked) of which a search column contains the trimmed
    // search text; a blank search narrows nothing. A `limit` above 0 keeps only the first rows.
    QList<RowMap> getAll(bool includeDeleted, const QString& searchText, int limit = 0) const;
    // getAll's rows, each read by `Record::fromMap`.
    template <typename Record> QList<Record> getAllAs(bool includeDeleted, const QString& searchText) const {
        QList<Record> records;
        for (const RowMap& row : getAll(includeDeleted, searchText))
            records.append(Record::fromMap(row));
        return records;
    }
    void insert(const RowMap& row) const;
    void update(const QString& id, const RowMap& changes) const;
    // Stamps deleted_at (a null value restores the row) together with updated_at = now.
    void setDeletedAt(const QString& id, const SqlValue& deletedAt, qint64 now) const;
    // Deactivation stamps deleted_at with the same time as updated_at, on the clock; a restore clears it.
    void deactivate(const QString& id) const;
    void restore(const QString& id) const;

private:
    QString _table;
    QStringList _searchColumns;
    QString _orderBy;
};
