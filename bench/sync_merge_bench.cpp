// Merging pulled rows against plain SQLite inserts of the same rows, on the same machine.
// Pages mix products, their batches and stock movements in the proportions a shop's full copy has:
// one product and one batch for every eight movements.
#include "core/database/row_map.h"
#include "core/database/schema_bootstrapper.h"
#include "core/database/sql_connection.h"
#include "core/database/sql_transaction.h"
#include "features/sync/services/sync_merge_engine.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {
struct Page {
    QJsonObject cloudUpdates;
    // The same rows as the local table's columns, for the plain inserts.
    QList<QPair<QString, RowMap>> rows;
};

// The row as the merge stores it: times in milliseconds, truth values as 0 or 1.
RowMap rowOf(const QJsonObject& object) {
    RowMap row;
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.value().isBool())
            row.set(it.key(), it.value().toBool() ? 1 : 0);
        else if (it.key().endsWith(QLatin1String("_at")))
            row.set(it.key(), static_cast<qint64>(it.value().toDouble()) * 1000);
        else
            row.set(it.key(), SqlValue::fromJson(it.value()));
    }
    return row;
}

Page makePage(int rowCount) {
    Page page;
    QJsonArray products;
    QJsonArray batches;
    QJsonArray movements;
    const int groups = rowCount / 10;
    const qint64 createdAt = 1767225600;
    for (int g = 0; g < groups; ++g) {
        const QString product = QStringLiteral("P%1").arg(g, 8, 10, QLatin1Char('0'));
        const QString batch = QStringLiteral("B%1").arg(g, 8, 10, QLatin1Char('0'));
        const QJsonObject productRow{{"id", product},           {"name", "Product " + product},
                                     {"sku", "SKU-" + product}, {"gst_rate", 18},
                                     {"created_at", createdAt}, {"updated_at", createdAt}};
        const QJsonObject batchRow{
            {"id", batch},          {"product_id", product}, {"batch_number", "1"},
            {"cost_price", 40.5},   {"selling_price", 55},   {"opening_stock", 100},
            {"current_stock", 100}, {"is_primary", true},    {"created_at", createdAt}};
        products.append(productRow);
        batches.append(batchRow);
        page.rows.append({"products", rowOf(productRow)});
        page.rows.append({"product_batches", rowOf(batchRow)});
        for (int m = 0; m < 8; ++m) {
            const QJsonObject movement{{"id", QStringLiteral("M%1-%2").arg(g).arg(m)},
                                       {"product_id", product},
                                       {"batch_id", batch},
                                       {"type", m % 4 == 0 ? "purchase" : "sale"},
                                       {"quantity", 2},
                                       {"date", "2026-01-01"},
                                       {"created_at", createdAt}};
            movements.append(movement);
            page.rows.append({"inventory_movements", rowOf(movement)});
        }
    }
    page.cloudUpdates =
        QJsonObject{{"products", products}, {"product_batches", batches}, {"inventory_movements", movements}};
    return page;
}

std::unique_ptr<SqlConnection> freshFile(const QTemporaryDir& folder, int& serial) {
    auto db = std::make_unique<SqlConnection>(folder.filePath(QStringLiteral("bench_%1.db").arg(++serial)));
    db->execute(QStringLiteral("PRAGMA foreign_keys = ON"));
    SchemaBootstrapper::createSchema(*db, 9);
    return db;
}

void runMerge(benchmark::State& state) {
    const Page page = makePage(static_cast<int>(state.range(0)));
    QTemporaryDir folder;
    int serial = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto db = freshFile(folder, serial);
        state.ResumeTiming();
        benchmark::DoNotOptimize(SyncMergeEngine::instance().applyPullPayload(page.cloudUpdates, *db, 0));
        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
    state.counters["rows_per_second"] = benchmark::Counter(
        static_cast<double>(page.rows.size()) * state.iterations(), benchmark::Counter::kIsRate);
}

void runRawInsert(benchmark::State& state) {
    const Page page = makePage(static_cast<int>(state.range(0)));
    QTemporaryDir folder;
    int serial = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto db = freshFile(folder, serial);
        state.ResumeTiming();
        withTransaction(*db, [&](SqlConnection& tx) {
            for (const auto& [table, row] : page.rows)
                tx.insert(table, row);
        });
        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
    state.counters["rows_per_second"] = benchmark::Counter(
        static_cast<double>(page.rows.size()) * state.iterations(), benchmark::Counter::kIsRate);
}
} // namespace

static void BM_SyncMergePage(benchmark::State& state) {
    runMerge(state);
}
BENCHMARK(BM_SyncMergePage)->Arg(500)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_RawSqliteInsert(benchmark::State& state) {
    runRawInsert(state);
}
BENCHMARK(BM_RawSqliteInsert)->Arg(500)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime();
