#include "bench_file.h"
#include "core/database/app_database.h"
#include "core/database/sql_connection.h"
#include "core/providers/settings_provider.h"
#include "core/providers/state_holder_registry.h"
#include "features/ledger/data/ledger_repository.h"
#include "features/ledger/presentation/pages/ledger_page.h"
#include "features/ledger/presentation/providers/ledger_provider.h"
#include "support/database_reads.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {
constexpr int kLines = 300000;

// 300,000 ledger lines: two per sale over about 300 days and four accounts, written in one statement
// (the lines' writers are measured elsewhere; here only reading them counts).
LedgerProvider& ledger() {
    static StateHolderRegistry registry;
    static bool registered = [] {
        registry.add<SettingsProvider>();
        registry.add<LedgerProvider>();
        return true;
    }();
    Q_UNUSED(registered);
    static BenchFile file;
    file.use();
    static LedgerProvider* provider = [] {
        AppDatabase::instance().database()->execute(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ") +
            QString::number(kLines) +
            QStringLiteral(
                ") "
                "INSERT INTO ledger_entries (id, date, reference, account, description, debit, credit, "
                "balance, "
                "currency_code, currency_symbol, reference_type, reference_id, created_at, updated_at) "
                "SELECT printf('%026d', i), date('2025-01-01', '+' || (i / 1000) || ' days'), "
                "'INV-' || (i / 2), CASE i % 4 WHEN 0 THEN 'Cash Account' WHEN 1 THEN 'Customer Accounts' "
                "WHEN 2 THEN 'Bank Account' ELSE 'Accounts Payable' END, 'Sale invoice INV-' || (i / 2), "
                "CASE WHEN i % 2 = 0 THEN 100.5 ELSE 0 END, CASE WHEN i % 2 = 1 THEN 100.5 ELSE 0 END, "
                "100.5, "
                "'INR', '₹', 'sale', NULL, 1700000000000 + i * 1000, 1700000000000 + i * 1000 FROM n"));
        LedgerProvider* made = &registry.get<LedgerProvider>();
        waitForDatabaseReads(60000);
        return made;
    }();
    return *provider;
}

void BM_LedgerLoad300kLines(benchmark::State& state) {
    LedgerProvider& provider = ledger();
    provider.setAccountFilter(QStringLiteral("all"));
    provider.setSearchQuery(QString());
    for (auto _ : state) {
        provider.loadLedgerData();
        waitForDatabaseReads(60000);
        benchmark::DoNotOptimize(provider.entries().size());
    }
    state.counters["lines"] = static_cast<double>(provider.entries().size());
}
BENCHMARK(BM_LedgerLoad300kLines)->Unit(benchmark::kMillisecond)->Iterations(3);

// One keystroke of the search: the loaded lines narrowed in memory, with the model reset.
void BM_LedgerSearchKeystroke300kLines(benchmark::State& state) {
    LedgerProvider& provider = ledger();
    provider.setAccountFilter(QStringLiteral("all"));
    int i = 0;
    for (auto _ : state) {
        provider.setSearchQuery(QStringLiteral("INV-12%1").arg(i++ % 10));
        benchmark::DoNotOptimize(provider.entries().size());
    }
    state.counters["hits"] = static_cast<double>(provider.entries().size());
    provider.setSearchQuery(QString());
}
BENCHMARK(BM_LedgerSearchKeystroke300kLines)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same keystrokes as the query over the file that each of them ran before the search narrowed
// the loaded lines in memory.
void BM_LedgerSqlSearchKeystroke300kLines(benchmark::State& state) {
    ledger();
    const LedgerRepository repository;
    int i = 0;
    qsizetype hits = 0;
    for (auto _ : state) {
        hits = repository.getLedgerEntries(QStringLiteral("all"), QStringLiteral("INV-12%1").arg(i++ % 10))
                   .size();
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(BM_LedgerSqlSearchKeystroke300kLines)->Unit(benchmark::kMillisecond)->Iterations(5);
// Opening the screen: the page is built on the loaded lines, shown, and its first frame painted.
void BM_LedgerPageFirstFrame300kLines(benchmark::State& state) {
    LedgerProvider& provider = ledger();
    provider.setAccountFilter(QStringLiteral("all"));
    provider.setSearchQuery(QString());
    for (auto _ : state) {
        LedgerPage page;
        page.resize(1400, 900);
        page.show();
        benchmark::DoNotOptimize(page.grab());
        state.PauseTiming();
        page.hide();
        // The reload the page asks for after its first frame is not part of the frame.
        QCoreApplication::removePostedEvents(&page);
        state.ResumeTiming();
    }
    state.counters["rows"] = static_cast<double>(provider.linesModel()->rowCount());
}
BENCHMARK(BM_LedgerPageFirstFrame300kLines)->Unit(benchmark::kMillisecond)->Iterations(5);
} // namespace

// The number the voucher dialog offers (and a voucher posted without one takes), among 300,000 lines.
void BM_LedgerVoucherNumber300kLines(benchmark::State& state) {
    ledger();
    const LedgerRepository repository;
    for (auto _ : state)
        benchmark::DoNotOptimize(repository.suggestVoucherReference());
}
BENCHMARK(BM_LedgerVoucherNumber300kLines)->Unit(benchmark::kMicrosecond);
