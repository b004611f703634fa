#pragma once

#include <type_traits>

class SqlConnection;

enum class SqlTransactionMode { Deferred, Immediate, Exclusive };

// A transaction scope. The outermost scope issues BEGIN and COMMIT; a scope opened while another is
// active joins it (no savepoint). A scope that ends without commit() rolls back the outermost
// transaction: a nested failure can never be committed by its caller.
class SqlTransaction {
public:
    explicit SqlTransaction(SqlConnection& db, SqlTransactionMode mode = SqlTransactionMode::Deferred);
    ~SqlTransaction();
    SqlTransaction(const SqlTransaction&) = delete;
    SqlTransaction& operator=(const SqlTransaction&) = delete;

    void commit();
    bool joined() const { return _joined; }

private:
    SqlConnection& _db;
    bool _joined = false;
    bool _done = false;
};

// Runs body(db) inside a transaction and commits when it returns.
template <typename Body>
auto withTransaction(SqlConnection& db, Body&& body, SqlTransactionMode mode = SqlTransactionMode::Deferred) {
    SqlTransaction transaction(db, mode);
    if constexpr (std::is_void_v<decltype(body(db))>) {
        body(db);
        transaction.commit();
    } else {
        auto result = body(db);
        transaction.commit();
        return result;
    }
}
