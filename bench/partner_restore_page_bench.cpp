// One pulled page of 500 rows merged into a file of 500,000 stock movements, as a busy shop's pull
// merges page after page. With `heldRestore`, the file also holds a partner transfer it sent and that
// came back rejected, with its stock-out and its restore, the restore written with another reference
// type than this program gives it (another version's or device's): the page costs what an ordinary
// page costs when no page walks the movements to learn that the transfer was restored.
#include "core/database/database_manager.h"
#include "core/database/derived_tables.h"
#include "core/database/schema_bootstrapper.h"
#include "core/database/sql_connection.h"
#include "core/database/sql_transaction.h"
#include "features/sync/services/sync_merge_engine.h"
#include "pulled_page.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {
constexpr int kMovements = 500000;
constexpr int kPageRows = 500;

std::unique_ptr<SqlConnection> busyFile(const QTemporaryDir& folder, bool heldRestore) {
    auto db = std::make_unique<SqlConnection>(folder.filePath(QStringLiteral("movements.db")));
    db->execute(QStringLiteral("PRAGMA foreign_keys = ON"));
    SchemaBootstrapper::createSchema(*db, DatabaseManager::kSchemaVersion);
    DerivedTables::prepare(*db);
    withTransaction(*db, [&](SqlConnection& tx) {
        tx.execute(QStringLiteral("INSERT INTO products (id, name, sku, created_at, updated_at) "
                                  "VALUES ('P-SHOP', 'Tea', 'TEA', 0, 0)"));
        tx.execute(QStringLiteral("INSERT INTO product_batches (id, product_id, batch_number, opening_stock, "
                                  "current_stock, created_at, updated_at) VALUES ('B-SHOP', 'P-SHOP', '1', "
                                  "1e9, 1e9, 0, 0)"));
        tx.execute(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                           "INSERT INTO inventory_movements (id, product_id, batch_id, type, reference_id, "
                           "reference_type, approval_status, quantity, date, created_at, updated_at) "
                           "SELECT printf('MV%09d', i), 'P-SHOP', 'B-SHOP', 'sale', printf('S%09d', i), "
                           "'sale', 'approved', 1, '2025-01-01', i, i FROM n")
                .arg(kMovements));
        if (!heldRestore)
            return;
        tx.execute(QStringLiteral(
            "INSERT INTO partner_transfers (id, donor_business_id, receiver_business_id, source_batch_id, "
            "product_name, product_sku, batch_number, quantity, status, rejection_reason) VALUES ('T1', 1, "
            "2, "
            "'B-SHOP', 'Tea', 'TEA', '1', 4, 'rejected', 'Damaged')"));
        tx.execute(QStringLiteral(
            "INSERT INTO inventory_movements (id, product_id, batch_id, type, reference_id, reference_type, "
            "approval_status, quantity, date) VALUES ('OUT', 'P-SHOP', 'B-SHOP', 'transfer_out', 'T1', "
            "'partner_transfer', 'approved', 4, '2025-01-01'), ('RESTORE', 'P-SHOP', 'B-SHOP', "
            "'transfer_restored', 'T1', 'adjustment', 'approved', 4, '2025-01-02')"));
    });
    return db;
}

void mergePage(benchmark::State& state, bool heldRestore) {
    QTemporaryDir folder;
    const auto db = busyFile(folder, heldRestore);
    // New rows each iteration, so each page merges as new; the file grows by a page each time.
    int nextGroup = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const PulledPage page = PulledPage::make(kPageRows, nextGroup);
        nextGroup += kPageRows / 10;
        state.ResumeTiming();
        benchmark::DoNotOptimize(SyncMergeEngine::instance().applyPullPayload(page.cloudUpdates, *db, 0));
    }
    const qint64 restores =
        db->queryValue(QStringLiteral("SELECT COUNT(*) FROM inventory_movements WHERE "
                                      "reference_id = 'T1' AND type = 'transfer_restored'"))
            .toInteger();
    state.counters["restores"] = static_cast<double>(restores);
    if (heldRestore && restores != 1)
        state.SkipWithError("the transfer was restored a second time");
}

void BM_SyncMergePageInto500kMovements(benchmark::State& state) {
    mergePage(state, false);
}
BENCHMARK(BM_SyncMergePageInto500kMovements)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_SyncMergePageInto500kMovementsWithARestoreOfAnotherType(benchmark::State& state) {
    mergePage(state, true);
}
BENCHMARK(BM_SyncMergePageInto500kMovementsWithARestoreOfAnotherType)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
} // namespace
