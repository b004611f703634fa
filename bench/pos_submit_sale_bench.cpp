/*
 * Times three jobs on the one BusyShop file: a checkout through PosRepository, the hand-written
 * sqlite3 inserts and updates it is compared with, and an integrity check on a fresh connection.
 * The raw side opens its own connection to the path AppDatabase reports, prepares one RawStatement
 * per table before the loop, then binds and runs them again for each sale. Its sales are committed
 * and stay in the file, so every iteration meets a slightly larger one. Shop setup and statement
 * preparation come before the loops and are not timed.
 */
#include "busy_shop.h"
#include "core/database/app_database.h"
#include "core/database/sql_connection.h"
#include "core/database/sql_transaction.h"
#include "core/models/product.h"
#include "core/models/product_batch.h"
#include "core/platform/platform.h"
#include "features/pos/data/pos_repository.h"

#include <QFileInfo>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <stdexcept>

// A 10-line bill checked out on a file the size of a busy shop's (50,000 products, 100,000 earlier
// sales), beside the same rows written straight through sqlite3 with prepared statements: the gap is
// what the repository, the row maps and the outbox bookkeeping cost.
namespace {
// One prepared statement on the raw connection, stepped once per use.
class RawStatement {
public:
    // The persistent flag tells SQLite the statement will be kept and reused many times. When
    // preparation fails, SQLite leaves _stmt null, so throwing here, where the destructor will not
    // run, leaks no statement.
    RawStatement(sqlite3* db, const char* sql) : _db(db) {
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &_stmt, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
    }
    ~RawStatement() { sqlite3_finalize(_stmt); }
    // A copy would finalize the same statement a second time.
    RawStatement(const RawStatement&) = delete;
    RawStatement& operator=(const RawStatement&) = delete;

    // SQLITE_TRANSIENT makes SQLite take its own copy, so the caller's bytes need not outlive the
    // call. Returning *this lets a row be bound and run as one chain.
    RawStatement& text(int index, const QByteArray& value) {
        sqlite3_bind_text(_stmt, index, value.constData(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        return *this;
    }
    RawStatement& real(int index, double value) {
        sqlite3_bind_double(_stmt, index, value);
        return *this;
    }
    RawStatement& integer(int index, qint64 value) {
        sqlite3_bind_int64(_stmt, index, value);
        return *this;
    }
    // Resetting makes the statement ready for its next row. Clearing the bindings means a
    // parameter left unbound next time is written as NULL instead of repeating the previous row's
    // value. The step's result is saved first, since it decides whether to throw.
    void run() {
        const int rc = sqlite3_step(_stmt);
        sqlite3_reset(_stmt);
        sqlite3_clear_bindings(_stmt);
        if (rc != SQLITE_DONE && rc != SQLITE_ROW)
            throw std::runtime_error(sqlite3_errmsg(_db));
    }

private:
    // Borrowed: the benchmark that opened the connection closes it, after the statements are gone.
    sqlite3* _db;
    sqlite3_stmt* _stmt = nullptr;
};

void exec(sqlite3* db, const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
}
} // namespace

static void BM_PosSubmitSale10Lines(benchmark::State& state) {
    BusyShop& shop = BusyShop::instance();
    PosRepository repository;
    for (auto _ : state)
        benchmark::DoNotOptimize(repository.submitSale(shop.bill, QStringLiteral("INR"), QStringLiteral("₹"),
                                                       shop.customerId, QStringLiteral("upi"), 5, 100));
}
BENCHMARK(BM_PosSubmitSale10Lines)->Unit(benchmark::kMicrosecond);

// The same 45 writes (sale, 10 lines, 10 stock updates, 10 movements, document, two ledger rows and
// 23 outbox rows) in one transaction, with values worked out beforehand.
static void BM_RawSqliteSameRows10Lines(benchmark::State& state) {
    BusyShop& shop = BusyShop::instance();
    sqlite3* db = nullptr;
    // Opened without SQLITE_OPEN_CREATE, so a wrong path fails here instead of producing an empty
    // database.
    if (sqlite3_open_v2(AppDatabase::instance().database()->path().toUtf8().constData(), &db,
                        SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        throw std::runtime_error("cannot open the bench file");
    // Foreign key enforcement is set per connection and cannot change inside a transaction, so it
    // is switched on here, before the first BEGIN.
    exec(db, "PRAGMA foreign_keys = ON");
    {
        // No column list is given, so the values must follow the table's column order and count; a
        // column added to sales makes the preparation fail. A numbered parameter used twice, such
        // as ?5, is bound once.
        RawStatement sale(
            db, "INSERT INTO sales VALUES (?1, ?2, NULL, ?3, '2030-01-01', 'R1', 'TAX_INVOICE', "
                "'INTRA_STATE', '27', 'Maharashtra', NULL, 'Asha Traders', '27', 'Maharashtra', 0, "
                "?4, ?5, ?5, 0, 0, 0.4, 'FIXED_AMOUNT', 5, 5, ?6, ?7, 'INR', '₹', ?4, ?8, 0, 'upi', "
                "100, ?9, 'partial', 'completed', NULL, ?10, ?10, NULL)");
        RawStatement item(
            db, "INSERT INTO sale_items VALUES (?1, NULL, ?2, ?3, ?4, ?5, ?6, ?7, '0902', "
                "'TAXABLE', 'NONE', 0, 0, ?7, 18, 9, ?8, 9, ?8, 0, 0, 0, 0, ?9, ?10, ?11, ?11, NULL)");
        // Subtracts from the stored stock, so it keeps falling with each iteration.
        RawStatement stock(db,
                           "UPDATE product_batches SET current_stock = current_stock - ?1, updated_at = ?2 "
                           "WHERE id = ?3");
        RawStatement movement(
            db, "INSERT INTO inventory_movements (id, product_id, batch_id, type, reference_id, "
                "reference_type, adjustment_type, adjustment_direction, approval_status, "
                "approved_by, approved_at, quantity, remarks, date, user_id, created_at, "
                "updated_at, deleted_at) VALUES (?1, ?2, ?3, 'sale', ?4, 'pos_sale', "
                "'sale_deduction', 'out', 'approved', NULL, ?5, ?6, ?7, '2030-01-01', NULL, ?5, "
                "?5, NULL)");
        RawStatement document(db,
                              "INSERT INTO gst_documents VALUES (?1, 'R1', 'TAX_INVOICE', ?2, '2030-01-01', "
                              "'2029-30', 'INV', 'ACTIVE', 'sales', ?3, ?4, ?4)");
        RawStatement ledger(db,
                            "INSERT INTO ledger_entries VALUES (?1, NULL, '2030-01-01', ?2, ?3, ?4, ?5, 0, "
                            "?5, 'INR', '₹', 'sale', ?6, ?7, ?7, NULL)");
        RawStatement outbox(db,
                            "INSERT OR REPLACE INTO sync_outbox VALUES (?1, NULL, ?2, ?3, 'INSERT', ?4, ?5, "
                            "'PENDING', 0, NULL, NULL)");
        // Payloads of the size the real rows have.
        const QByteArray salePayload(1200, 'x');
        const QByteArray linePayload(700, 'x');
        const QByteArray smallPayload(450, 'x');
        // Static because the library may call this function several times while settling the
        // iteration count; restarting at 1 would reuse ids already committed.
        static qint64 serial = 0;
        const auto nextId = [] { return QByteArray("RAW") + QByteArray::number(++serial); };
        // Adds the outbox row for one written row, under an id of its own from the same counter.
        const auto queue = [&](const char* table, const QByteArray& rowId, const QByteArray& payload) {
            outbox.text(1, nextId())
                .text(2, table)
                .text(3, rowId)
                .text(4, payload)
                .integer(5, 1893456000)
                .run();
        };
        for (auto _ : state) {
            // Takes the write lock at the start, so a competing writer shows up here and not
            // halfway through the sale.
            exec(db, "BEGIN IMMEDIATE");
            const QByteArray saleId = nextId();
            // Reuses the serial just given to the sale: the first is RAW1 with INV-20300101-1. Ten
            // lines use 48 ids per sale, so the next is RAW49 with INV-20300101-49.
            const QByteArray number = QByteArray("INV-20300101-") + QByteArray::number(serial);
            // The fixed amounts agree with each other: 1000 plus 90 twice is 1180, less the
            // discount of 5 is 1175, and less the 100 paid leaves 1075.
            sale.text(1, saleId)
                .text(2, shop.customerId.toUtf8())
                .text(3, number)
                .real(4, 1000)
                .real(5, 90)
                .real(6, 1175)
                .real(7, 800)
                .real(8, 180)
                .real(9, 1075)
                .integer(10, 1893456000000)
                .run();
            queue("sales", saleId, salePayload);
            for (const PosCartItem& line : shop.bill) {
                const QByteArray itemId = nextId();
                const QByteArray batch = line.batchId().toUtf8();
                // Quantity and price come from the bill, but the amounts are constants: 100 plus 9
                // twice gives 118, and ten such lines give the sale's 1000 and 180.
                item.text(1, itemId)
                    .text(2, saleId)
                    .text(3, line.productId().toUtf8())
                    .text(4, batch)
                    .real(5, line.quantity)
                    .real(6, line.batch.sellingPrice)
                    .real(7, 100)
                    .real(8, 9)
                    .real(9, 18)
                    .real(10, 118)
                    .integer(11, 1893456000000)
                    .run();
                queue("sale_items", itemId, linePayload);
                // The stock update queues no outbox row of its own; the movement below does.
                stock.real(1, line.quantity).integer(2, 1893456000000).text(3, batch).run();
                const QByteArray movementId = nextId();
                movement.text(1, movementId)
                    .text(2, line.productId().toUtf8())
                    .text(3, batch)
                    .text(4, number)
                    .integer(5, 1893456000000)
                    .real(6, line.quantity)
                    .text(7, "POS GST Sale Invoice " + number)
                    .run();
                queue("inventory_movements", movementId, smallPayload);
            }
            const QByteArray documentId = nextId();
            document.text(1, documentId).text(2, number).text(3, saleId).integer(4, 1893456000000).run();
            queue("gst_documents", documentId, smallPayload);
            // Both rows share the invoice number and sale id, and differ in account and row id.
            for (const char* account : {"Bank Account", "Customer Accounts"}) {
                const QByteArray ledgerId = nextId();
                ledger.text(1, ledgerId)
                    .text(2, number)
                    .text(3, account)
                    .text(4, "POS Sale " + number)
                    .real(5, 100)
                    .text(6, saleId)
                    .integer(7, 1893456000000)
                    .run();
                queue("ledger_entries", ledgerId, smallPayload);
            }
            // Inside the timed loop, so the cost of committing counts towards each sale.
            exec(db, "COMMIT");
        }
    }
    // The block above has already finalized the statements; sqlite3_close refuses a connection
    // that still has any.
    sqlite3_close(db);
}
BENCHMARK(BM_RawSqliteSameRows10Lines)->Unit(benchmark::kMicrosecond);

// The integrity check a business file gets when it is opened, on the same busy shop's file, each
// time on a new connection (nothing in SQLite's page cache; the system's file cache is warm).
static void BM_QuickCheckBusyShopFile(benchmark::State& state) {
    // Makes sure the shop's file exists before its path is read.
    BusyShop::instance();
    const QString path = AppDatabase::instance().database()->path();
    for (auto _ : state) {
        // Built inside the loop, so opening and closing the connection are timed along with the
        // check.
        SqlConnection db(path);
        benchmark::DoNotOptimize(db.queryValue(QStringLiteral("PRAGMA quick_check")));
    }
    state.counters["file_MB"] = static_cast<double>(QFileInfo(path).size()) / (1024 * 1024);
}
// Real time includes waiting for the disk, which CPU time would leave out.
BENCHMARK(BM_QuickCheckBusyShopFile)->Unit(benchmark::kMillisecond)->UseRealTime();
