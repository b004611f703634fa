// Merging pulled rows against plain SQLite inserts of the same rows, on the same machine.
// Pages mix products, their batches and stock movements in the proportions a shop's full copy has:
// one product and one batch for every eight movements.
#include "core/database/derived_tables.h"
#include "core/database/row_map.h"
#include "core/database/schema_bootstrapper.h"
#include "core/database/sql_connection.h"
#include "core/database/sql_transaction.h"
#include "features/sync/services/sync_merge_engine.h"
#include "pulled_page.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {
using Page = PulledPage;

// A new file as the program opens it: the schema and the program's own derived tables.
std::unique_ptr<SqlConnection> freshFile(const QTemporaryDir& folder, int& serial) {
    // The serial goes up before it is used, so the first file is bench_1.db, a name heldFile
    // relies on, and later calls with the same counter get new files.
    auto db = std::make_unique<SqlConnection>(folder.filePath(QStringLiteral("bench_%1.db").arg(++serial)));
    // SQLite keeps this setting for the connection and not in the file, so it is set on each
    // connection opened here, and before any transaction, inside which it would have no effect.
    db->execute(QStringLiteral("PRAGMA foreign_keys = ON"));
    SchemaBootstrapper::createSchema(*db, 9);
    DerivedTables::prepare(*db);
    return db;
}

// One transaction for the whole page, with the rows in the page's order, parents before the rows
// that name them.
void insertRaw(SqlConnection& db, const Page& page) {
    withTransaction(db, [&](SqlConnection& tx) {
        for (const auto& [table, row] : page.rows)
            tx.insert(table, row);
    });
}

constexpr int kPages = 100;
constexpr int kPageRows = 500;

QList<Page> fullCopy() {
    QList<Page> pages;
    // Each page starts where the one before ended: 500 rows are 50 groups, so page 0 has groups 0
    // to 49, page 1 starts at 50 and page 99 ends at 4999. No id occurs twice in the copy.
    for (int p = 0; p < kPages; ++p)
        pages.append(PulledPage::make(kPageRows, p * kPageRows / 10));
    return pages;
}

// A file already holding 5,000 products and batches with 40,000 movements, copied for each run.
QString heldFile(const QTemporaryDir& folder) {
    const QString path = folder.filePath(QStringLiteral("held.db"));
    // Built on the first call for a folder and found there by later ones, so the 50,000 inserts
    // are done once for each folder.
    if (!QFile::exists(path)) {
        int serial = 0;
        auto db = freshFile(folder, serial);
        // Groups 100000 to 104999, far from groups 0 to 49 of the page written later, whose rows
        // are therefore new to the file.
        insertRaw(*db, PulledPage::make(50000, 100000));
        // The connection is closed before the file is renamed and copied, so SQLite no longer has
        // it open.
        db.reset();
        QFile::rename(folder.filePath(QStringLiteral("bench_1.db")), path);
    }
    return path;
}

std::unique_ptr<SqlConnection> copyOfHeldFile(const QTemporaryDir& folder, int& serial) {
    const QString path = folder.filePath(QStringLiteral("held_%1.db").arg(++serial));
    // QFile::copy does not overwrite, so each copy needs the new number taken above. The schema
    // and derived tables come with the file; only the foreign key setting must be made again.
    QFile::copy(heldFile(folder), path);
    auto db = std::make_unique<SqlConnection>(path);
    db->execute(QStringLiteral("PRAGMA foreign_keys = ON"));
    return db;
}

// Times one merge of a whole page into an empty file. The page is built once before the loop, and
// opening and closing the files is kept out of the time.
void runMerge(benchmark::State& state) {
    const Page page = PulledPage::make(static_cast<int>(state.range(0)));
    QTemporaryDir folder;
    int serial = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A new file for each iteration, because a second merge into the same one would meet rows
        // it already holds, which BM_SyncMergeOwnPageComingBack measures.
        auto db = freshFile(folder, serial);
        state.ResumeTiming();
        benchmark::DoNotOptimize(SyncMergeEngine::instance().applyPullPayload(page.cloudUpdates, *db, 0));
        state.PauseTiming();
        // Closes the file while the clock is stopped, and before the folder is removed at the end
        // of the function.
        db.reset();
        state.ResumeTiming();
    }
    // The rows of all iterations, which kIsRate divides by the measured time: 500 rows over 4
    // iterations in 0.1 s give 20,000.
    state.counters["rows_per_second"] = benchmark::Counter(
        static_cast<double>(page.rows.size()) * state.iterations(), benchmark::Counter::kIsRate);
}

// Keeps the same steps and pauses as runMerge, so the two differ only in the timed call; a change
// to one belongs in the other.
void runRawInsert(benchmark::State& state) {
    const Page page = PulledPage::make(static_cast<int>(state.range(0)));
    QTemporaryDir folder;
    int serial = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto db = freshFile(folder, serial);
        state.ResumeTiming();
        insertRaw(*db, page);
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
// Wall time rather than processor time, so waiting for the disk counts as well. The arguments are
// rows: 50 and 5,000 groups.
BENCHMARK(BM_SyncMergePage)->Arg(500)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_RawSqliteInsert(benchmark::State& state) {
    runRawInsert(state);
}
BENCHMARK(BM_RawSqliteInsert)->Arg(500)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime();

// A full copy pulled page by page, each page merged in its own transaction, beside the same pages
// inserted plainly.
static void BM_SyncMergeFullCopy100Pages(benchmark::State& state) {
    const QList<Page> pages = fullCopy();
    QTemporaryDir folder;
    int serial = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto db = freshFile(folder, serial);
        state.ResumeTiming();
        // The pages go into one file that grows as they arrive, so later pages meet larger tables
        // than the first.
        for (const Page& page : pages)
            benchmark::DoNotOptimize(SyncMergeEngine::instance().applyPullPayload(page.cloudUpdates, *db, 0));
        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
    // A plain total for one iteration, 100 × 500 = 50,000, and not a rate.
    state.counters["rows"] = kPages * kPageRows;
}
BENCHMARK(BM_SyncMergeFullCopy100Pages)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

static void BM_RawSqliteInsertFullCopy100Pages(benchmark::State& state) {
    const QList<Page> pages = fullCopy();
    QTemporaryDir folder;
    int serial = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto db = freshFile(folder, serial);
        state.ResumeTiming();
        // insertRaw opens a transaction for each page, so this too commits 100 times.
        for (const Page& page : pages)
            insertRaw(*db, page);
        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = kPages * kPageRows;
}
BENCHMARK(BM_RawSqliteInsertFullCopy100Pages)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// A page of rows the file already holds as they stand (this device's own push coming back with the
// next pull): each row is read whole and compared, and counted as unchanged.
static void BM_SyncMergeOwnPageComingBack(benchmark::State& state) {
    const Page page = PulledPage::make(static_cast<int>(state.range(0)));
    QTemporaryDir folder;
    int serial = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto db = freshFile(folder, serial);
        // The first merge, untimed, puts the rows in; the timed one below gets the same page and
        // finds them there.
        SyncMergeEngine::instance().applyPullPayload(page.cloudUpdates, *db, 0);
        state.ResumeTiming();
        benchmark::DoNotOptimize(SyncMergeEngine::instance().applyPullPayload(page.cloudUpdates, *db, 0));
        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
    state.counters["rows_per_second"] = benchmark::Counter(
        static_cast<double>(page.rows.size()) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SyncMergeOwnPageComingBack)->Arg(500)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime();

// One new page into a file that already holds 40,000 movements.
static void BM_SyncMergePageInto40kMovements(benchmark::State& state) {
    const Page page = PulledPage::make(kPageRows);
    QTemporaryDir folder;
    int serial = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration starts from the same held rows. The first one also builds the held file,
        // while the clock is stopped.
        auto db = copyOfHeldFile(folder, serial);
        state.ResumeTiming();
        benchmark::DoNotOptimize(SyncMergeEngine::instance().applyPullPayload(page.cloudUpdates, *db, 0));
        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SyncMergePageInto40kMovements)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

static void BM_RawSqliteInsertPageInto40kMovements(benchmark::State& state) {
    const Page page = PulledPage::make(kPageRows);
    QTemporaryDir folder;
    int serial = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The same starting file and page as the merge above, so the difference in time is that
        // between merging and inserting.
        auto db = copyOfHeldFile(folder, serial);
        state.ResumeTiming();
        insertRaw(*db, page);
        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RawSqliteInsertPageInto40kMovements)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10);
