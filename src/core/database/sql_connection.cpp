#include "core/database/sql_connection.h"

#include "core/database/sql_error.h"
#include "core/database/sql_statement.h"

#include <sqlite3.h>

QString sqlQuoteIdentifier(const QString& name) {
    QString escaped = name;
    escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

SqlConnection::SqlConnection(const QString& path) : _path(path) {
    const int rc =
        sqlite3_open_v2(path.toUtf8().constData(), &_db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const QString message =
            _db ? QString::fromUtf8(sqlite3_errmsg(_db)) : QStringLiteral("out of memory");
        sqlite3_close(_db);
        _db = nullptr;
        throw SqlError(message, rc);
    }
    sqlite3_extended_result_codes(_db, 1);
    // Another connection's write (a second window, a backup tool) is waited for, not failed at once.
    sqlite3_busy_timeout(_db, kBusyTimeoutMs);
}

SqlConnection::~SqlConnection() {
    close();
}

void SqlConnection::close() {
    _statements.clear();
    if (_db) {
        sqlite3_close_v2(_db);
        _db = nullptr;
    }
    _transactionDepth = 0;
    _rollbackOnly = false;
}

void SqlConnection::requireOpen() const {
    if (!_db)
        throw SqlError(QStringLiteral("The database connection is closed."));
}

SqlStatement& SqlConnection::statement(const QString& sql) {
    requireOpen();
    auto it = _statements.find(sql);
    if (it == _statements.end())
        it = _statements.insert(sql, std::make_shared<SqlStatement>(_db, sql));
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
    if (stmt.step() && stmt.columnCount() > 0)
        result = stmt.column(0);
    stmt.reset();
    return result;
}

void SqlConnection::executeScript(const QString& sql) {
    requireOpen();
    char* error = nullptr;
    const int rc = sqlite3_exec(_db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        const QString message = QString::fromUtf8(error ? error : sqlite3_errmsg(_db));
        sqlite3_free(error);
        throw SqlError(message, rc);
    }
}

void SqlConnection::insert(const QString& table, const RowMap& row, SqlConflict conflict) {
    static const char* const verbs[] = {"INSERT",          "INSERT OR REPLACE", "INSERT OR IGNORE",
                                        "INSERT OR ABORT", "INSERT OR FAIL",    "INSERT OR ROLLBACK"};
    QStringList columns;
    QStringList marks;
    QList<SqlValue> values;
    for (const auto& [column, value] : row) {
        columns.append(sqlQuoteIdentifier(column));
        marks.append(QStringLiteral("?"));
        values.append(value);
    }
    const QString sql = QStringLiteral("%1 INTO %2 (%3) VALUES (%4)")
                            .arg(QLatin1String(verbs[static_cast<int>(conflict)]), sqlQuoteIdentifier(table),
                                 columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    execute(sql, values);
}

int SqlConnection::update(const QString& table, const RowMap& values, const QString& where,
                          const QList<SqlValue>& whereValues) {
    QStringList assignments;
    QList<SqlValue> bound;
    for (const auto& [column, value] : values) {
        assignments.append(sqlQuoteIdentifier(column) + QStringLiteral(" = ?"));
        bound.append(value);
    }
    bound.append(whereValues);
    QString sql = QStringLiteral("UPDATE %1 SET %2")
                      .arg(sqlQuoteIdentifier(table), assignments.join(QStringLiteral(", ")));
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    execute(sql, bound);
    return changes();
}

int SqlConnection::changes() const {
    requireOpen();
    return sqlite3_changes(_db);
}

bool SqlConnection::tableExists(const QString& table) {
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
