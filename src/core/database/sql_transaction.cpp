#include "core/database/sql_transaction.h"

#include "core/database/sql_connection.h"
#include "core/database/sql_error.h"

SqlTransaction::SqlTransaction(SqlConnection& db, SqlTransactionMode mode) : _db(db) {
    if (db._transactionDepth > 0) {
        _joined = true;
    } else {
        // Prepared once per connection like any other statement: a checkout's own writes cost less
        // than parsing these each time.
        static const QString begins[] = {QStringLiteral("BEGIN"), QStringLiteral("BEGIN IMMEDIATE"),
                                         QStringLiteral("BEGIN EXCLUSIVE")};
        db.execute(begins[static_cast<int>(mode)]);
        db._rollbackOnly = false;
    }
    ++db._transactionDepth;
}

SqlTransaction::~SqlTransaction() {
    if (_done)
        return;
    --_db._transactionDepth;
    if (_joined) {
        _db._rollbackOnly = true;
        return;
    }
    if (_db.isOpen()) {
        try {
            _db.execute(QStringLiteral("ROLLBACK"));
        } catch (const SqlError&) {
            // SQLite may already have rolled back on its own (for example after SQLITE_FULL).
        }
    }
    _db._rollbackOnly = false;
}

void SqlTransaction::commit() {
    if (_done)
        throw SqlError(QStringLiteral("Transaction already finished."));
    if (_joined) {
        _done = true;
        --_db._transactionDepth;
        return;
    }
    if (_db._rollbackOnly)
        throw SqlError(QStringLiteral("A nested step failed; the transaction is rolled back."));
    _db.execute(QStringLiteral("COMMIT"));
    _done = true;
    --_db._transactionDepth;
}
