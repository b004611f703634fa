// A busy shop's year of history pulled again as a refill: the till holds the shop but for the products
// deleted elsewhere before it took them, whose batches, bill lines and stock movements it set aside.
// The cloud's 700,000 changes come in pages of 500, each merged as the pull merges it (one transaction
// on the window's thread), and the refill ends past its old cursor. Reported: the whole refill
// ("refill_s") and the longest page ("page_max_ms", the longest the window waits), beside the 99th
// percentile and the mean.
#include "busy_shop.h"
#include "core/database/app_database.h"
#include "core/database/row_map.h"
#include "core/database/sql_connection.h"
#include "core/database/sql_transaction.h"
#include "features/sync/data/sync_conflict_repository.h"
#include "features/sync/data/sync_refill_repository.h"
#include "features/sync/services/sync_merge_engine.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <vector>

namespace {
constexpr int kChanges = 700000;
constexpr int kPageRows = 500;
// One product in this many was deleted elsewhere before the till took it, among those whose bills all
// lie within the history (the busy shop's sale n sells product n % 50,000, and the history holds its
// first 85,000 sales or so).
constexpr int kDroppedEvery = 100;
constexpr int kDroppedBelow = 35000;
const qint64 kDeletedAt = 1735000000000;

// The shop as the cloud holds it, and the till's file, made once from the busy shop's.
struct RefillShop {
    QTemporaryDir folder;
    QString cloudPath = folder.filePath(QStringLiteral("cloud.db"));
    QString tillPath = folder.filePath(QStringLiteral("till.db"));
    std::unique_ptr<SqlConnection> cloud;

    RefillShop() {
        BusyShop::instance();
        SqlConnection& shop = *AppDatabase::instance().database();
        shop.execute(QStringLiteral("VACUUM INTO ?"), {cloudPath});
        cloud = std::make_unique<SqlConnection>(cloudPath);
        withTransaction(*cloud, [](SqlConnection& tx) {
            tx.execute(QStringLiteral("UPDATE products SET deleted_at = ?, updated_at = ? "
                                      "WHERE rowid % ? = 0 AND rowid <= ?"),
                       {kDeletedAt, kDeletedAt, kDroppedEvery, kDroppedBelow});
            // The cloud's order: the catalogue, then each sale with its line, its GST document, its stock
            // movement and its three ledger lines.
            tx.execute(QStringLiteral("CREATE TABLE history (cursor INTEGER PRIMARY KEY, table_name TEXT, "
                                      "row INTEGER)"));
            tx.execute(
                QStringLiteral(
                    "INSERT INTO history (table_name, row) SELECT name, row FROM ("
                    "SELECT 'products' AS name, rowid AS row, rowid * 2 - 1000000000 AS rank FROM products "
                    "UNION ALL SELECT 'product_batches', rowid, rowid * 2 + 1 - 1000000000 "
                    "FROM product_batches "
                    "UNION ALL SELECT 'sales', rowid, rowid * 8 FROM sales "
                    "UNION ALL SELECT 'sale_items', rowid, rowid * 8 + 1 FROM sale_items "
                    "UNION ALL SELECT 'gst_documents', rowid, rowid * 8 + 2 FROM gst_documents "
                    "UNION ALL SELECT 'inventory_movements', rowid, rowid * 8 + 3 FROM inventory_movements "
                    "UNION ALL SELECT 'ledger_entries', rowid, "
                    "((rowid - 1) / 3 + 1) * 8 + 4 + (rowid - 1) % 3 FROM ledger_entries) "
                    "ORDER BY rank LIMIT ?"),
                {kChanges});
        });

        shop.execute(QStringLiteral("VACUUM INTO ?"), {tillPath});
        SqlConnection till(tillPath);
        // As the program keeps its files: each page's commit appends to the write-ahead log.
        till.executeScript(QStringLiteral("PRAGMA journal_mode = WAL"));
        withTransaction(till, [](SqlConnection& tx) {
            const QString dropped =
                QStringLiteral("SELECT id FROM products WHERE rowid % %1 = 0 AND rowid <= %2")
                    .arg(kDroppedEvery)
                    .arg(kDroppedBelow);
            for (const QString& table : {QStringLiteral("sale_items"), QStringLiteral("inventory_movements"),
                                         QStringLiteral("product_batches")}) {
                for (const RowMap& row : tx.query(
                         QStringLiteral("SELECT id FROM %1 WHERE product_id IN (%2)").arg(table, dropped)))
                    SyncConflictRepository::instance().setAside(
                        tx, {table, row.value(QStringLiteral("id")).toText(),
                             QStringLiteral("FOREIGN KEY constraint failed"), kDeletedAt});
                tx.execute(QStringLiteral("DELETE FROM %1 WHERE product_id IN (%2)").arg(table, dropped));
            }
            tx.execute(QStringLiteral("DELETE FROM products WHERE id IN (%1)").arg(dropped));
            // Merged up to the cloud's head before, and owed the refill up to there.
            SyncRefillRepository::instance().begin(tx, kChanges);
        });
    }

    // The page after `from` as the cloud sends it: each table's rows as the shop holds them.
    QJsonObject page(qint64 from) {
        QJsonObject updates;
        for (const QString& table : SyncMergeEngine::mergeOrder()) {
            QJsonArray rows;
            cloud->forEachRow(QStringLiteral("SELECT t.* FROM history h JOIN %1 t ON t.rowid = h.row "
                                             "WHERE h.cursor > ? AND h.cursor <= ? AND h.table_name = ? "
                                             "ORDER BY h.cursor")
                                  .arg(table),
                              {from, from + kPageRows, table}, [&](const RowMap& row) {
                                  rows.append(QJsonDocument::fromJson(row.toJsonText().toUtf8()).object());
                              });
            if (!rows.isEmpty())
                updates.insert(table, rows);
        }
        return updates;
    }

    static RefillShop& instance() {
        static RefillShop shop;
        return shop;
    }
};

void BM_SyncRefillBusyShopYear(benchmark::State& state) {
    RefillShop& shop = RefillShop::instance();
    std::vector<double> pageMs;
    int inserted = 0;
    bool mended = false;
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = shop.folder.filePath(QStringLiteral("refilling.db"));
        QFile::remove(path);
        QFile::copy(shop.tillPath, path);
        {
            SqlConnection till(path);
            till.execute(QStringLiteral("PRAGMA foreign_keys = ON"));
            for (qint64 from = 0; from < kChanges; from += kPageRows) {
                const QJsonObject updates = shop.page(from);
                state.ResumeTiming();
                QElapsedTimer clock;
                clock.start();
                const SyncMergeSummary merged = SyncMergeEngine::instance().applyPullPayload(
                    updates, till, std::min<qint64>(from + kPageRows, kChanges));
                const double ms = clock.nsecsElapsed() / 1e6;
                state.PauseTiming();
                pageMs.push_back(ms);
                for (const auto& [table, counts] : merged.tables())
                    inserted += counts.inserted;
            }
            mended = SyncConflictRepository::instance().keys(till).isEmpty();
        }
        QFile::remove(path);
        state.ResumeTiming();
        if (!mended) {
            state.SkipWithError("rows stayed set aside after the refill");
            return;
        }
    }
    std::sort(pageMs.begin(), pageMs.end());
    const double totalMs = std::accumulate(pageMs.begin(), pageMs.end(), 0.0);
    state.counters["refill_s"] = totalMs / 1000 / state.iterations();
    state.counters["page_max_ms"] = pageMs.back();
    // Beside the longest, which a busy disk shared with other work can stretch alone.
    state.counters["page_p99_ms"] = pageMs[pageMs.size() * 99 / 100];
    state.counters["page_mean_ms"] = totalMs / static_cast<double>(pageMs.size());
    state.counters["inserted"] = static_cast<double>(inserted) / state.iterations();
}
} // namespace

BENCHMARK(BM_SyncRefillBusyShopYear)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
