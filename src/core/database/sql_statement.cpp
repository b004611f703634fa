/*
 * Owns one prepared SQLite statement and turns its result codes into SqlError. A run follows a
 * fixed cycle: reset(), bindAll(), step() until it answers false, and reset() again so that the
 * statement can be reused and holds no lock. run() gathers the rows into a list, forEach() refills
 * one map for each row, and forEachStep() lets the callback read the columns by position. Column
 * reads are meaningful only after step() has answered true and before the next step or reset.
 */
#include "core/database/sql_statement.h"

#include "core/database/sql_error.h"

#include <sqlite3.h>

SqlStatement::SqlStatement(sqlite3* db, const QString& sql) : _db(db) {
    const QByteArray utf8 = sql.toUtf8();
    // Only the first statement of the text is compiled, as the pointer to the remainder is not
    // asked for.
    const int rc = sqlite3_prepare_v2(db, utf8.constData(), static_cast<int>(utf8.size()), &_stmt, nullptr);
    if (rc != SQLITE_OK)
        fail(rc);
}

SqlStatement::~SqlStatement() {
    // Finalizing null is a no-op, which is what lets a moved-from object be destroyed.
    sqlite3_finalize(_stmt);
}

SqlStatement::SqlStatement(SqlStatement&& other) noexcept : _db(other._db), _stmt(other._stmt) {
    other._stmt = nullptr;
}

SqlStatement& SqlStatement::operator=(SqlStatement&& other) noexcept {
    // Without this check a self-assignment would finalize the statement and then keep the dead
    // pointer.
    if (this != &other) {
        sqlite3_finalize(_stmt);
        _db = other._db;
        _stmt = other._stmt;
        other._stmt = nullptr;
    }
    return *this;
}

bool SqlStatement::readOnly() const {
    return sqlite3_stmt_readonly(_stmt) != 0;
}

void SqlStatement::fail(int rc) const {
    // The message belongs to the connection and describes its latest failed call, so this must run
    // before any other call on the same handle.
    throw SqlError(QString::fromUtf8(sqlite3_errmsg(_db)), rc);
}

void SqlStatement::bind(int position, const SqlValue& value) {
    int rc = SQLITE_OK;
    switch (value.type()) {
    case SqlValue::Type::Null:
        rc = sqlite3_bind_null(_stmt, position);
        break;
    case SqlValue::Type::Integer:
        rc = sqlite3_bind_int64(_stmt, position, value.integer());
        break;
    case SqlValue::Type::Real:
        rc = sqlite3_bind_double(_stmt, position, value.real());
        break;
    case SqlValue::Type::Text: {
        const QByteArray utf8 = value.text().toUtf8();
        // The UTF-8 buffer dies at the end of this case, long before the step, so SQLite is told
        // to take its own copy. The blob below needs the same.
        rc = sqlite3_bind_text(_stmt, position, utf8.constData(), static_cast<int>(utf8.size()),
                               SQLITE_TRANSIENT);
        break;
    }
    case SqlValue::Type::Blob: {
        const QByteArray bytes = value.bytes();
        rc = sqlite3_bind_blob(_stmt, position, bytes.constData(), static_cast<int>(bytes.size()),
                               SQLITE_TRANSIENT);
        break;
    }
    }
    if (rc != SQLITE_OK)
        fail(rc);
}

void SqlStatement::bind(const QString& name, const SqlValue& value) {
    // The name must include its prefix character, such as ":id". Parameter numbers begin at 1, so
    // 0 can mean not found.
    const int position = sqlite3_bind_parameter_index(_stmt, name.toUtf8().constData());
    if (position == 0)
        throw SqlError(QStringLiteral("No such parameter: ") + name);
    bind(position, value);
}

void SqlStatement::bindAll(const QList<SqlValue>& values) {
    const int expected = sqlite3_bind_parameter_count(_stmt);
    // SQLite would quietly treat a parameter left unbound as NULL, so a wrong count is refused
    // before anything is bound.
    if (expected != values.size())
        throw SqlError(
            QStringLiteral("Statement expects %1 values, %2 given").arg(expected).arg(values.size()));
    // List indexes begin at 0 and SQLite's positions at 1.
    for (int i = 0; i < values.size(); ++i)
        bind(i + 1, values.at(i));
}

bool SqlStatement::step() {
    const int rc = sqlite3_step(_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // Anything else is an error, such as a lock that outlasted the busy timeout, an interrupt or a
    // refused constraint.
    fail(rc);
}

void SqlStatement::reset() {
    // The result is ignored because it only repeats the error of the last step, which step() has
    // already thrown. The reset must precede new bindings, which SQLite refuses on a statement in
    // mid-run.
    sqlite3_reset(_stmt);
    // A reset alone keeps the old values bound; clearing them also frees the copies of large texts
    // and blobs.
    sqlite3_clear_bindings(_stmt);
}

int SqlStatement::columnCount() const {
    return sqlite3_column_count(_stmt);
}

QString SqlStatement::columnName(int index) const {
    return QString::fromUtf8(sqlite3_column_name(_stmt, index));
}

SqlValue SqlStatement::column(int index) const {
    switch (sqlite3_column_type(_stmt, index)) {
    case SQLITE_INTEGER:
        return SqlValue(static_cast<qint64>(sqlite3_column_int64(_stmt, index)));
    case SQLITE_FLOAT:
        return SqlValue(sqlite3_column_double(_stmt, index));
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_stmt, index));
        // The length is asked after the text, so it counts the bytes of the UTF-8 form. SQLite's
        // buffer lasts only until the next step, so the string is built from it at once.
        return SqlValue::decodedText(QString::fromUtf8(text, sqlite3_column_bytes(_stmt, index)));
    }
    case SQLITE_BLOB: {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(_stmt, index));
        return SqlValue::blob(QByteArray(data, sqlite3_column_bytes(_stmt, index)));
    }
    default:
        return SqlValue();
    }
}

bool SqlStatement::isNull(int index) const {
    // Ask this before reading the same cell in another type: once a value has been converted,
    // SQLite no longer defines what the type call returns.
    return sqlite3_column_type(_stmt, index) == SQLITE_NULL;
}

double SqlStatement::real(int index) const {
    // A NULL cell reads as 0 here and in integer(), so callers that care must ask isNull() first.
    return sqlite3_column_double(_stmt, index);
}

qint64 SqlStatement::integer(int index) const {
    return sqlite3_column_int64(_stmt, index);
}

QString SqlStatement::text(int index) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_stmt, index));
    // A NULL cell gives a null QString.
    return text ? QString::fromUtf8(text, sqlite3_column_bytes(_stmt, index)) : QString();
}

RowMap SqlStatement::row() const {
    RowMap map;
    const int count = columnCount();
    // For SELECT a, b, a the map holds a and b, with a in first place carrying the third column's
    // value.
    for (int i = 0; i < count; ++i)
        map.set(columnName(i), column(i));
    return map;
}

QList<RowMap> SqlStatement::run(const QList<SqlValue>& values) {
    // An earlier run may have ended in an exception and left the statement in mid-run.
    reset();
    bindAll(values);
    QList<RowMap> rows;
    // The names are read once per run, not once per cell, and only after the first step: a statement
    // that SQLite re-prepares there (the schema changed) may come back with other columns. Repeated
    // names (SELECT a, a) go through row(), which keeps one entry per name.
    QStringList names;
    bool repeated = false;
    // A statement without result rows, such as a plain INSERT, does its work in the first step and
    // returns an empty list.
    while (step()) {
        if (rows.isEmpty()) {
            const int count = columnCount();
            names.reserve(count);
            for (int i = 0; i < count; ++i)
                names.append(columnName(i));
            QStringList distinct = names;
            repeated = distinct.removeDuplicates() > 0;
        }
        if (repeated) {
            rows.append(row());
            continue;
        }
        RowMap map;
        map.reserve(static_cast<int>(names.size()));
        // append() makes no search for the name, which is correct only because the names were
        // found distinct.
        for (int i = 0; i < names.size(); ++i)
            map.append(names.at(i), column(i));
        rows.append(std::move(map));
    }
    reset();
    return rows;
}

void SqlStatement::forEach(const QList<SqlValue>& values, const std::function<void(const RowMap&)>& onRow) {
    reset();
    bindAll(values);
    try {
        RowMap map;
        bool repeated = false;
        bool first = true;
        while (step()) {
            // As in run(): the columns are known only after the first step.
            if (first) {
                first = false;
                const int count = columnCount();
                QStringList names;
                for (int i = 0; i < count; ++i)
                    names.append(columnName(i));
                QStringList distinct = names;
                repeated = distinct.removeDuplicates() > 0;
                map.reserve(count);
                // Null placeholders fix the column order once; later rows replace only the values
                // by index.
                for (const QString& name : names)
                    map.append(name, SqlValue());
            }
            if (repeated) {
                // Columns and map entries do not line up when names repeat, so setValueAt() cannot
                // be used and a new map is built for each row.
                onRow(row());
                continue;
            }
            for (int i = 0; i < map.size(); ++i)
                map.setValueAt(i, column(i));
            onRow(map);
        }
    } catch (...) {
        // The exception may come from onRow as well as from step(). Resetting here keeps a cached
        // statement from holding its read lock after the walk was abandoned.
        reset();
        throw;
    }
    reset();
}

void SqlStatement::forEachStep(const QList<SqlValue>& values,
                               const std::function<void(const SqlStatement&)>& onRow) {
    reset();
    bindAll(values);
    try {
        // The callback gets the statement itself, positioned on the current row; running the same
        // statement inside it would reset this loop's cursor.
        while (step())
            onRow(*this);
    } catch (...) {
        reset();
        throw;
    }
    reset();
}
