#pragma once

#include "core/database/sql_value.h"

#include <QList>
#include <QPair>
#include <QString>

#include <utility>

// A row as an ordered map: the columns in the order the query (or the writer) gave them, with lookup by
// name. The order matters beyond display: it is the key order of an outbox payload.
class RowMap {
public:
    using Entry = QPair<QString, SqlValue>;

    RowMap() = default;
    RowMap(std::initializer_list<Entry> entries);

    bool contains(const QString& column) const;
    // Null when the column is absent.
    SqlValue value(const QString& column) const;
    SqlValue operator[](const QString& column) const { return value(column); }
    // Replaces the value in place, or appends the column at the end.
    void set(const QString& column, const SqlValue& value);
    void remove(const QString& column);
    // Appends without looking for the column first: for builders whose columns are known to be
    // distinct (a result set's columns), where set() would cost a scan per cell.
    void append(const QString& column, const SqlValue& value) { _entries.append({column, value}); }
    void reserve(int size) { _entries.reserve(size); }
    // For a reader that refills one map row after row: the value of the index-th column.
    void setValueAt(int index, SqlValue value) { _entries[index].second = std::move(value); }
    // The cell of a column, or null when the column is absent; no copy and no allocation, for readers
    // that look up many columns of many rows.
    const SqlValue* find(QLatin1StringView column) const;
    // The same for a reader that looks up many columns of a row mostly in the order the query gave
    // them: the scan starts at `from` and wraps around, and `from` is left after the column found, so
    // such a reader compares one name per lookup instead of half the row's.
    const SqlValue* find(QLatin1StringView column, qsizetype& from) const;

    QStringList columns() const;
    const QList<Entry>& entries() const { return _entries; }
    int size() const { return static_cast<int>(_entries.size()); }
    bool isEmpty() const { return _entries.isEmpty(); }

    // The row as a JSON object text with the keys in column order.
    QString toJsonText() const;

    bool operator==(const RowMap& other) const { return _entries == other._entries; }

    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }

private:
    QList<Entry> _entries;
};
