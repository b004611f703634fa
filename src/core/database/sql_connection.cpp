/*
 * Wraps one SQLite handle and a cache of prepared statements keyed by their exact SQL text.
 * Queries, inserts and updates go through statement(), which prepares a text on first use and
 * hands back the same object afterwards; executeScript() alone runs its text directly. insert()
 * and update() build their SQL from the column names, so rows with the same columns in the same
 * order share one statement. Failures surface as SqlError, and close() drops the statements before
 * the handle.
 */
#include "core/database/sql_connection.h"

#include "core/database/sql_error.h"
#include "core/database/sql_statement.h"

#include <QtGlobal>

#include <sqlite3.h>

namespace {
// Steps of a statement's program between two asks whether it should stop.
constexpr int kStopCheckSteps = 1000;

// A read connection only ever reads: a writer reached on one is a fault in the program, which a debug
// build says aloud.
[[noreturn]] void refuseWrite(const QString& path, const QString& sql) {
    const QString message =
        QStringLiteral("A write was asked of the read-only connection to %1: %2").arg(path, sql);
#ifndef NDEBUG
    // qFatal ends the program, so the exception below is reached only when NDEBUG is defined.
    qFatal("%s", qPrintable(message));
#endif
    throw SqlError(message);
}

// Appends the name in double quotes, a quote inside it doubled.
void appendQuoted(QString& sql, const QString& name) {
    sql += QLatin1Char('"');
    if (name.contains(QLatin1Char('"'))) {
        QString escaped = name;
        sql += escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    } else {
        sql += name;
    }
    sql += QLatin1Char('"');
}
} // namespace

QString sqlQuoteIdentifier(const QString& name) {
    QString quoted;
    appendQuoted(quoted, name);
    return quoted;
}

SqlConnection::SqlConnection(const QString& path, Access access, Threads threads)
    : _path(path), _readOnly(access == Access::ReadOnly) {
    const int mode =
        (access == Access::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) |
        (threads == Threads::One ? SQLITE_OPEN_NOMUTEX : SQLITE_OPEN_FULLMUTEX);
    // SQLite expects the path in UTF-8, whatever the platform's own file name encoding is.
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &_db, mode, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open usually still yields a handle, which holds the error text; it is null only
        // when memory ran out. The text is copied before the handle is closed.
        const QString message =
            _db ? QString::fromUtf8(sqlite3_errmsg(_db)) : QStringLiteral("out of memory");
        // The destructor does not run when a constructor throws, so the handle has to be released
        // here.
        sqlite3_close(_db);
        _db = nullptr;
        throw SqlError(message, rc);
    }
    // With this on, rc tells a UNIQUE failure from a FOREIGN KEY one; SqlError masks the low byte
    // to get the primary code back.
    sqlite3_extended_result_codes(_db, 1);
    // Another connection's write (a second window, a backup tool) is waited for, not failed at once.
    sqlite3_busy_timeout(_db, kBusyTimeoutMs);
}

SqlConnection::~SqlConnection() {
    close();
}

void SqlConnection::close() {
    // Clearing the cache finalizes the statements while their connection still exists. References
    // obtained from statement() are dangling from here on.
    _statements.clear();
    if (_db) {
        sqlite3_close_v2(_db);
        _db = nullptr;
    }
    // The transaction bookkeeping goes with the handle, so inTransaction() answers false after a
    // close.
    _transactionDepth = 0;
    _rollbackOnly = false;
}

void SqlConnection::interrupt() {
    // On a closed connection this does nothing, unlike the calls that go through requireOpen().
    if (_db)
        sqlite3_interrupt(_db);
}

void SqlConnection::stopWhen(bool (*stopped)()) {
    requireOpen();
    // Stored before the handler is installed, because the handler reads it through the connection
    // pointer.
    _stopped = stopped;
    // A non-zero answer from the handler makes SQLite end the running statement. Passing this is
    // sound because a connection can be neither copied nor moved, and the handle closes with it.
    sqlite3_progress_handler(
        _db, kStopCheckSteps,
        [](void* connection) { return static_cast<SqlConnection*>(connection)->_stopped() ? 1 : 0; }, this);
}

void SqlConnection::requireOpen() const {
    if (!_db)
        throw SqlError(QStringLiteral("The database connection is closed."));
}

SqlStatement& SqlConnection::statement(const QString& sql) {
    requireOpen();
    auto it = _statements.find(sql);
    if (it == _statements.end()) {
        auto prepared = std::make_shared<SqlStatement>(_db, sql);
        // Only SQLite knows after preparing whether a text writes. The check comes before the
        // insertion, so a refused statement never enters the cache.
        if (_readOnly && !prepared->readOnly())
            refuseWrite(_path, sql);
        it = _statements.insert(sql, std::move(prepared));
    }
    // The hash holds pointers, so a reference stays good when later insertions rehash the table.
    return **it;
}

void SqlConnection::execute(const QString& sql, const QList<SqlValue>& values) {
    statement(sql).run(values);
}

QList<RowMap> SqlConnection::query(const QString& sql, const QList<SqlValue>& values) {
    return statement(sql).run(values);
}

void SqlConnection::forEachRow(const QString& sql, const QList<SqlValue>& values,
                               const std::function<void(const RowMap&)>& onRow) {
    statement(sql).forEach(values, onRow);
}

void SqlConnection::forEachStep(const QString& sql, const QList<SqlValue>& values,
                                const std::function<void(const SqlStatement&)>& onRow) {
    statement(sql).forEachStep(values, onRow);
}

SqlValue SqlConnection::queryValue(const QString& sql, const QList<SqlValue>& values) {
    SqlStatement& stmt = statement(sql);
    stmt.reset();
    stmt.bindAll(values);
    SqlValue result;
    // Null comes back both for no row and for a first column that is NULL; a caller that must tell
    // them apart needs another query.
    if (stmt.step() && stmt.columnCount() > 0)
        result = stmt.column(0);
    // Further rows may be waiting. Without the reset the cached statement would stay active and
    // keep its read lock.
    stmt.reset();
    return result;
}

void SqlConnection::executeScript(const QString& sql) {
    requireOpen();
    char* error = nullptr;
    // Stops at the first statement that fails; those before it stay in effect unless a surrounding
    // transaction is rolled back.
    const int rc = sqlite3_exec(_db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        const QString message = QString::fromUtf8(error ? error : sqlite3_errmsg(_db));
        // The text was allocated by SQLite and must go back through its own free function, which
        // accepts null. The message above is already a copy.
        sqlite3_free(error);
        throw SqlError(message, rc);
    }
}

void SqlConnection::insert(const QString& table, const RowMap& row, SqlConflict conflict) {
    // Indexed by the numeric value of SqlConflict, so the order here must match the enum's.
    static const char* const verbs[] = {"INSERT",          "INSERT OR REPLACE", "INSERT OR IGNORE",
                                        "INSERT OR ABORT", "INSERT OR FAIL",    "INSERT OR ROLLBACK"};
    // Written in one buffer: a checkout and a pulled page build this text for every row they write.
    QString sql;
    sql.reserve(48 + table.size() + 24 * row.size());
    sql += QLatin1String(verbs[static_cast<int>(conflict)]);
    sql += QLatin1String(" INTO ");
    appendQuoted(sql, table);
    sql += QLatin1String(" (");
    // Filled in the same pass as the column list, so the n-th question mark belongs to the n-th
    // column. A row {a: 1, b: 2} for t gives INSERT INTO "t" ("a","b") VALUES (?,?) with 1 and 2
    // bound.
    QList<SqlValue> values;
    values.reserve(row.size());
    for (const auto& [column, value] : row) {
        if (!values.isEmpty())
            sql += QLatin1Char(',');
        appendQuoted(sql, column);
        values.append(value);
    }
    sql += QLatin1String(") VALUES (");
    for (qsizetype i = 0; i < values.size(); ++i)
        sql += i > 0 ? QLatin1String(",?") : QLatin1String("?");
    sql += QLatin1Char(')');
    execute(sql, values);
}

int SqlConnection::update(const QString& table, const RowMap& values, const QString& where,
                          const QList<SqlValue>& whereValues) {
    QString sql;
    sql.reserve(32 + table.size() + 24 * values.size() + where.size());
    sql += QLatin1String("UPDATE ");
    appendQuoted(sql, table);
    sql += QLatin1String(" SET ");
    QList<SqlValue> bound;
    bound.reserve(values.size() + whereValues.size());
    for (const auto& [column, value] : values) {
        if (!bound.isEmpty())
            sql += QLatin1String(", ");
        appendQuoted(sql, column);
        sql += QLatin1String(" = ?");
        bound.append(value);
    }
    // The SET part stands first in the text, so its values come first. Setting a = 5 where "id =
    // ?" with 7 binds 5, then 7.
    bound.append(whereValues);
    // An empty condition updates every row of the table.
    if (!where.isEmpty())
        sql += QLatin1String(" WHERE ") + where;
    execute(sql, bound);
    // Counts the rows the condition matched, even those that already held the new values.
    return changes();
}

int SqlConnection::changes() const {
    requireOpen();
    return sqlite3_changes(_db);
}

bool SqlConnection::tableExists(const QString& table) {
    // The name is compared in exact case, and views are not counted.
    return queryValue(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = ?"),
                      {table})
               .toInteger() > 0;
}

QStringList SqlConnection::tableColumns(const QString& table) {
    QStringList names;
    const auto rows = query(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table});
    for (const auto& row : rows)
        names.append(row.value(QStringLiteral("name")).toText());
    return names;
}
