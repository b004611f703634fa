#pragma once

#include "core/database/row_map.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

struct sqlite3;
class SqlStatement;

enum class SqlConflict { None, Replace, Ignore, Abort, Fail, Rollback };

// One open SQLite file. Statements are prepared once and kept for the life of the connection; every
// value is bound. Table and column names passed to insert/update come from fixed lists in the code.
class SqlConnection {
public:
    // How long a statement waits for another connection's lock before failing with "database is locked".
    static constexpr int kBusyTimeoutMs = 5000;

    enum class Access { ReadWrite, ReadOnly };
    // A connection that only ever one thread uses needs no lock around each call: SQLite otherwise
    // takes one for every value read from a row (interrupt() stays safe from any thread either way).
    enum class Threads { Any, One };

    // Opens the file read-write (creating it when missing), or read-only (it must exist). Throws
    // SqlError.
    explicit SqlConnection(const QString& path, Access access = Access::ReadWrite,
                           Threads threads = Threads::Any);
    ~SqlConnection();
    SqlConnection(const SqlConnection&) = delete;
    SqlConnection& operator=(const SqlConnection&) = delete;

    QString path() const { return _path; }
    bool isOpen() const { return _db != nullptr; }
    void close();
    // Makes the statement running on another thread fail soon with SQLITE_INTERRUPT; safe from any
    // thread while the connection is open.
    void interrupt();
    // Ends any statement with SQLITE_INTERRUPT once `stopped` answers true, asked on the statement's
    // own thread every thousand steps of its program, so a stop lands within a fraction of a
    // millisecond whether it comes during a statement or between two.
    void stopWhen(bool (*stopped)());

    void execute(const QString& sql, const QList<SqlValue>& values = {});
    QList<RowMap> query(const QString& sql, const QList<SqlValue>& values = {});
    // For large results: each row is handed over as it is read, in one map that is refilled for the
    // next row (copy what must outlive the call). onRow must not run the same SQL again.
    void forEachRow(const QString& sql, const QList<SqlValue>& values,
                    const std::function<void(const RowMap&)>& onRow);
    // The same without a map: the statement is handed over at each row, to be read by position.
    void forEachStep(const QString& sql, const QList<SqlValue>& values,
                     const std::function<void(const SqlStatement&)>& onRow);
    // First column of the first row; null when there is no row.
    SqlValue queryValue(const QString& sql, const QList<SqlValue>& values = {});
    // Several statements without parameters (schema scripts).
    void executeScript(const QString& sql);

    void insert(const QString& table, const RowMap& row, SqlConflict conflict = SqlConflict::None);
    // Returns the number of rows changed.
    int update(const QString& table, const RowMap& values, const QString& where,
               const QList<SqlValue>& whereValues = {});
    int changes() const;

    bool tableExists(const QString& table);
    // Column names as PRAGMA table_info reports them, in declaration order.
    QStringList tableColumns(const QString& table);

    bool inTransaction() const { return _transactionDepth > 0; }

private:
    friend class SqlTransaction;
    SqlStatement& statement(const QString& sql);
    void requireOpen() const;

    QString _path;
    sqlite3* _db = nullptr;
    bool _readOnly = false;
    bool (*_stopped)() = nullptr;
    QHash<QString, std::shared_ptr<SqlStatement>> _statements;
    int _transactionDepth = 0;
    bool _rollbackOnly = false;
};

QString sqlQuoteIdentifier(const QString& name);
