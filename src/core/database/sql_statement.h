#pragma once

#include "core/database/row_map.h"

#include <QList>

#include <functional>

struct sqlite3;
struct sqlite3_stmt;

// A prepared statement. Values are always bound, never spliced into the SQL text.
class SqlStatement {
public:
    SqlStatement(sqlite3* db, const QString& sql);
    ~SqlStatement();
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;
    SqlStatement(SqlStatement&& other) noexcept;
    SqlStatement& operator=(SqlStatement&& other) noexcept;

    // Positions count from 1, as in SQLite.
    void bind(int position, const SqlValue& value);
    void bind(const QString& name, const SqlValue& value);
    void bindAll(const QList<SqlValue>& values);

    // True when running it changes nothing in the file (BEGIN and COMMIT included).
    bool readOnly() const;

    // True while a row is available.
    bool step();
    void reset();

    int columnCount() const;
    QString columnName(int index) const;
    SqlValue column(int index) const;
    RowMap row() const;
    // Reads of the current row by position, without building a value or a map: for readers of large
    // results. A NULL reads as 0 or as the empty text.
    bool isNull(int index) const;
    double real(int index) const;
    qint64 integer(int index) const;
    QString text(int index) const;

    // Binds, runs to completion and collects every row.
    QList<RowMap> run(const QList<SqlValue>& values);
    // Binds and hands each row to onRow without collecting them: one map is refilled row after row,
    // so a large result costs no list of maps. onRow must not run this same statement.
    void forEach(const QList<SqlValue>& values, const std::function<void(const RowMap&)>& onRow);
    // Binds and hands over the statement itself at each row, to be read by position.
    void forEachStep(const QList<SqlValue>& values, const std::function<void(const SqlStatement&)>& onRow);

private:
    [[noreturn]] void fail(int rc) const;

    sqlite3* _db = nullptr;
    sqlite3_stmt* _stmt = nullptr;
};
