#include "busy_shop.h"
#include "core/database/app_database.h"
#include "core/database/database_manager.h"
#include "core/database/database_worker.h"
#include "core/database/derived_tables.h"
#include "core/database/sql_connection.h"
#include "core/providers/business_data_hub.h"
#include "core/providers/navigation_provider.h"
#include "core/providers/settings_provider.h"
#include "core/providers/state_holder_registry.h"
#include "core/widgets/report_summary_fill_progress.h"
#include "features/category/presentation/providers/category_provider.h"
#include "features/customer/presentation/providers/customer_provider.h"
#include "features/dashboard/data/dashboard_repository.h"
#include "features/dashboard/presentation/pages/dashboard_page.h"
#include "features/dashboard/presentation/providers/dashboard_provider.h"
#include "features/dues/presentation/providers/dues_provider.h"
#include "features/godown/presentation/providers/godown_provider.h"
#include "features/gst/data/gst_report_repository.h"
#include "features/inventory/data/inventory_repository.h"
#include "features/inventory/presentation/pages/inventory_page.h"
#include "features/inventory/presentation/providers/inventory_provider.h"
#include "features/ledger/data/ledger_repository.h"
#include "features/ledger/presentation/pages/ledger_page.h"
#include "features/ledger/presentation/providers/ledger_provider.h"
#include "features/pos/data/pos_repository.h"
#include "features/product/data/product_repository.h"
#include "features/product/presentation/pages/product_list_page.h"
#include "features/product/presentation/providers/product_provider.h"
#include "features/reports/presentation/pages/reports_page.h"
#include "features/reports/presentation/providers/reports_provider.h"
#include "features/sales/data/sales_repository.h"
#include "features/sales/presentation/pages/sales_history_page.h"
#include "features/sales/presentation/providers/sales_provider.h"
#include "features/supplier/presentation/providers/supplier_provider.h"
#include "features/sync/services/sync_merge_engine.h"
#include "features/unit/presentation/providers/unit_provider.h"
#include "navigation/route_pages.h"
#include "process_memory.h"
#include "pulled_page.h"
#include "support/database_reads.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <memory>

// What a cashier feels on the busy shop's file: the longest gap between two ticks of a 10 ms timer on
// the window's thread while a screen opens or a task runs, until it is done ("stall_ms"), and how long
// until it was done ("ready_ms"). Beside each, its counterpart from the same run: the same reads run on
// the window's thread, as they were before they moved to the database worker, the start that opened
// and checked the file twice, the checkout with no read running.
namespace {
struct Shell {
    std::unique_ptr<StateHolderRegistry> registry;

    Shell() {
        BusyShop::instance();
        registry = std::make_unique<StateHolderRegistry>();
        registry->add<SettingsProvider>();
        registry->add<NavigationProvider>();
        registry->add<DashboardProvider>();
        registry->add<CategoryProvider>();
        registry->add<UnitProvider>();
        registry->add<ProductProvider>();
        registry->add<CustomerProvider>();
        registry->add<SupplierProvider>();
        registry->add<GodownProvider>();
        registry->add<InventoryProvider>();
        registry->add<SalesProvider>();
        registry->add<LedgerProvider>();
        registry->add<DuesProvider>();
        registry->add<ReportsProvider>();
        settle();
    }
    template <class T> T& get() { return registry->get<T>(); }
    // Until every read handed to the database worker was answered, the lists its answers replaced were
    // freed there, and the events queued were handled.
    static void settle() {
        waitForDatabaseReads(60000);
        bool drained = false;
        const auto drain = [&]() -> QCoro::Task<> {
            co_await DatabaseWorker::instance().run([] {});
            drained = true;
        };
        [[maybe_unused]] auto draining = drain();
        static_cast<void>(QTest::qWaitFor([&] { return drained; }, 60000));
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
};

Shell& shell() {
    // Never destroyed: its windows would go after Qt's own statics at exit, which crashes.
    static Shell* instance = new Shell;
    BusyShop::instance();
    return *instance;
}

struct Stall {
    double longestMs = 0;
    double readyMs = 0;
    // `done` was still false after kGiveUpMs: the figures are no one's.
    bool gaveUp = false;

    // Keeps the longest gap of `other` beside this one's, and whether either gave up.
    void add(const Stall& other) {
        longestMs = std::max(longestMs, other.longestMs);
        gaveUp = gaveUp || other.gaveUp;
    }
};

// However the work went, a measure ends: a start whose open failed would otherwise wait for ever.
constexpr qint64 kGiveUpMs = 120000;

// Runs `start` from the event loop and lets the loop run until `done` (for at most kGiveUpMs), and 30
// ms beyond (so the work done as the last answer arrived shows as a gap), with a 10 ms timer ticking
// throughout.
Stall measure(const std::function<void()>& start, const std::function<bool()>& done) {
    QElapsedTimer clock;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(10);
    qint64 last = 0;
    qint64 longest = 0;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    clock.start();
    tick.start();
    start();
    // Waits in the event loop as the window does (the tick wakes it at least every 10 ms).
    Stall stall;
    while (!done() && !stall.gaveUp) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        stall.gaveUp = clock.nsecsElapsed() > kGiveUpMs * 1'000'000;
    }
    stall.readyMs = clock.nsecsElapsed() / 1e6;
    const qint64 end = clock.nsecsElapsed() + 30'000'000;
    while (clock.nsecsElapsed() < end)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    stall.longestMs = longest / 1e6;
    return stall;
}

bool idle() {
    return waitForDatabaseReads(0);
}

void report(benchmark::State& state, const Stall& worst, double ready) {
    state.counters["stall_ms"] = worst.longestMs;
    state.counters["ready_ms"] = ready;
    if (worst.gaveUp)
        state.SkipWithError("the work was not done within the time allowed");
}

// The reads each screen's holder hands to the database worker, run here as they ran on the window's
// thread before; each answers how many records it read.
const QString kYearStart = QStringLiteral("2024-04-01");
const QString kYearEnd = QStringLiteral("2025-03-31");

qsizetype readSalesHistory() {
    const SalesRepository repository;
    return repository.getSales(QStringLiteral("all"), QString()).size() +
           repository.getSalesReturns(QString()).size();
}

qsizetype readLedger() {
    const LedgerRepository repository;
    return repository.getLedgerEntries(QStringLiteral("all"), QString()).size() +
           repository.getAccountSummaries().size();
}

qsizetype readMovementLog() {
    return InventoryRepository().getMovements(QString(), QStringLiteral("all")).size();
}

qsizetype readCatalogue() {
    return ProductRepository().getAll(std::nullopt, QString()).size();
}

qsizetype readReportsFullYear() {
    GstReportRepository repository;
    return repository.getB2bSalesReport(kYearStart, kYearEnd).size() +
           repository.getB2cSalesReport(kYearStart, kYearEnd).size() +
           repository.getHsnSummaryReport(kYearStart, kYearEnd).size() +
           repository.getGstRateWiseSummary(kYearStart, kYearEnd).size() +
           (repository.getTaxLiabilitySummary(kYearStart, kYearEnd).totalOutputTax > 0 ? 1 : 0);
}

qsizetype readDashboard() {
    return DashboardRepository().getDashboardMetrics().productCount;
}

// `read` on the window's thread, once per iteration: the stall is the whole read.
void onWindowThread(benchmark::State& state, qsizetype (*read)()) {
    shell();
    Stall worst;
    double ready = 0;
    qsizetype records = 0;
    for (auto _ : state) {
        const Stall stall = measure([&] { records = read(); }, [] { return true; });
        worst.add(stall);
        ready += stall.readyMs;
    }
    report(state, worst, ready / state.iterations());
    state.counters["records"] = static_cast<double>(records);
}

void BM_WindowThreadSalesHistoryRead(benchmark::State& state) {
    onWindowThread(state, readSalesHistory);
}
BENCHMARK(BM_WindowThreadSalesHistoryRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_WindowThreadLedgerRead(benchmark::State& state) {
    onWindowThread(state, readLedger);
}
BENCHMARK(BM_WindowThreadLedgerRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_WindowThreadMovementLogRead(benchmark::State& state) {
    onWindowThread(state, readMovementLog);
}
BENCHMARK(BM_WindowThreadMovementLogRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_WindowThreadCatalogueRead(benchmark::State& state) {
    onWindowThread(state, readCatalogue);
}
BENCHMARK(BM_WindowThreadCatalogueRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_WindowThreadReportsFullYearRead(benchmark::State& state) {
    onWindowThread(state, readReportsFullYear);
}
BENCHMARK(BM_WindowThreadReportsFullYearRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_WindowThreadDashboardRead(benchmark::State& state) {
    onWindowThread(state, readDashboard);
}
BENCHMARK(BM_WindowThreadDashboardRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Opens a page of type Page (shown and painted) and starts `reload` of its holder, as opening the
// screen does after its first frame.
template <class Page> void openScreen(benchmark::State& state, const std::function<void()>& reload) {
    shell();
    Stall worst;
    double ready = 0;
    for (auto _ : state) {
        std::unique_ptr<Page> page;
        const Stall stall = measure(
            [&] {
                page = std::make_unique<Page>();
                page->resize(1280, 800);
                page->show();
                page->repaint();
                reload();
            },
            idle);
        worst.add(stall);
        ready += stall.readyMs;
        state.PauseTiming();
        page.reset();
        Shell::settle();
        state.ResumeTiming();
    }
    report(state, worst, ready / state.iterations());
}

void BM_StallSalesHistoryOpen(benchmark::State& state) {
    SalesProvider& sales = shell().get<SalesProvider>();
    openScreen<SalesHistoryPage>(state, [&] { sales.loadSales(); });
    state.counters["sales"] = sales.totalInvoicesCount();
}
BENCHMARK(BM_StallSalesHistoryOpen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_StallLedgerOpen(benchmark::State& state) {
    LedgerProvider& ledger = shell().get<LedgerProvider>();
    openScreen<LedgerPage>(state, [&] { ledger.loadLedgerData(); });
    state.counters["lines"] = static_cast<double>(ledger.linesModel()->rowCount());
}
BENCHMARK(BM_StallLedgerOpen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_StallMovementLogOpen(benchmark::State& state) {
    InventoryProvider& movements = shell().get<InventoryProvider>();
    openScreen<InventoryPage>(state, [&] { movements.loadMovements(); });
    state.counters["movements"] = static_cast<double>(movements.movements().size());
}
BENCHMARK(BM_StallMovementLogOpen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_StallProductsOpen(benchmark::State& state) {
    ProductProvider& products = shell().get<ProductProvider>();
    openScreen<ProductListPage>(state, [&] { products.loadProducts(); });
}
BENCHMARK(BM_StallProductsOpen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// GSTR-1 and then GSTR-3B over the file's financial year, each selected on the reports screen once
// the one before was read.
void BM_StallReportsFullYear(benchmark::State& state) {
    ReportsProvider& reports = shell().get<ReportsProvider>();
    reports.setCustomDateRange(QDate(2024, 4, 1), QDate(2025, 3, 31));
    Stall worst;
    double ready = 0;
    for (auto _ : state) {
        state.PauseTiming();
        reports.selectReport(QStringLiteral("gst_summary"));
        Shell::settle();
        state.ResumeTiming();
        std::unique_ptr<ReportsPage> page;
        const Stall stall = measure(
            [&] {
                page = std::make_unique<ReportsPage>();
                page->resize(1280, 800);
                page->show();
                page->repaint();
                reports.selectReport(QStringLiteral("gstr1"));
            },
            [&] {
                if (!idle())
                    return false;
                if (reports.selectedReportId() == QLatin1String("gstr3b"))
                    return true;
                reports.selectReport(QStringLiteral("gstr3b"));
                return false;
            });
        worst.add(stall);
        ready += stall.readyMs;
        state.PauseTiming();
        page.reset();
        Shell::settle();
        state.ResumeTiming();
    }
    report(state, worst, ready / state.iterations());
    state.counters["b2b_rows"] = static_cast<double>(reports.b2bRows().size());
}
BENCHMARK(BM_StallReportsFullYear)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_StallDashboardOpen(benchmark::State& state) {
    DashboardProvider& dashboard = shell().get<DashboardProvider>();
    openScreen<DashboardPage>(state, [&] { dashboard.refreshMetrics(); });
}
BENCHMARK(BM_StallDashboardOpen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// A 10-line checkout while the sales history reads its invoices, or with no read running: "checkout_ms"
// is the write alone.
void checkout(benchmark::State& state, bool duringRead) {
    SalesProvider& sales = shell().get<SalesProvider>();
    BusyShop& shop = BusyShop::instance();
    PosRepository repository;
    Stall worst;
    double ready = 0;
    double checkout = 0;
    for (auto _ : state) {
        const Stall stall = measure(
            [&] {
                if (duringRead)
                    sales.loadSales();
                QElapsedTimer write;
                write.start();
                repository.submitSale(shop.bill, QStringLiteral("INR"), QStringLiteral("₹"), shop.customerId,
                                      QStringLiteral("upi"), 5, 100);
                checkout += write.nsecsElapsed() / 1e6;
            },
            idle);
        worst.add(stall);
        ready += stall.readyMs;
    }
    report(state, worst, ready / state.iterations());
    state.counters["checkout_ms"] = checkout / state.iterations();
}

void BM_StallCheckoutDuringRead(benchmark::State& state) {
    checkout(state, true);
}
BENCHMARK(BM_StallCheckoutDuringRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_StallCheckoutAlone(benchmark::State& state) {
    checkout(state, false);
}
BENCHMARK(BM_StallCheckoutAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Opens the business's file as the session restore does, the check run on the database worker, and
// then as the splash screen's second restore does; with `reopened`, as every start did before: on the
// window's thread, the file closed between the two and opened and checked again. Counts the opens.
QCoro::Task<> openForStart(QString business, bool reopened, double& opens) {
    if (reopened) {
        AppDatabase::instance().switchBusiness(business);
        BusinessDataHub::instance().announceBusinessChanged();
        AppDatabase::instance().close();
        AppDatabase::instance().switchBusiness(business);
        BusinessDataHub::instance().announceBusinessChanged();
        opens += 2;
        co_return;
    }
    auto open = AppDatabase::instance().openBusiness(business);
    const auto first = co_await std::move(open);
    BusinessDataHub::instance().announceBusinessChanged();
    auto again = AppDatabase::instance().openBusiness(business);
    const auto second = co_await std::move(again);
    if (first != second)
        BusinessDataHub::instance().announceBusinessChanged();
    opens += first == second ? 1 : 2;
}

// Renames a business file with its write-ahead log and its index: the log can still hold pages
// that another connection kept it from copying back into the file.
bool renameWithJournals(const QString& from, const QString& to) {
    if (!QFile::rename(from, to))
        return false;
    for (const QString& suffix : {QStringLiteral("-wal"), QStringLiteral("-shm")})
        if (QFileInfo::exists(from + suffix) && !QFile::rename(from + suffix, to + suffix))
            return false;
    return true;
}

enum class Start {
    ordinary,
    // The splash screen's second restore closes the file, opens and checks it again and clears and
    // loads every holder once more, as every start did before.
    fileOpenedTwice,
    // The first start of this version on the file as the version before left it: without the newest
    // index and without the digest of the day summaries' definition, which that version did not keep.
    afterUpdate,
};

// One start of `business`, its file closed: opened and checked, every holder cleared and loaded for
// it, and the dashboard's first frame; adds the time to that frame to `ready`. The close before and
// the settling after are left out of `timed`'s time when one is given.
Stall startOnce(benchmark::State* timed, const QString& business, bool reopened, double& opens,
                double& ready) {
    if (timed)
        timed->PauseTiming();
    AppDatabase::instance().close();
    if (timed)
        timed->ResumeTiming();
    std::unique_ptr<DashboardPage> page;
    QElapsedTimer clock;
    clock.start();
    bool shown = false;
    const auto start = [&]() -> QCoro::Task<> {
        auto open = openForStart(business, reopened, opens);
        co_await std::move(open);
        page = std::make_unique<DashboardPage>();
        page->resize(1280, 800);
        page->show();
        page->repaint();
        ready += clock.nsecsElapsed() / 1e6;
        shown = true;
    };
    const Stall stall =
        measure([&] { [[maybe_unused]] auto started = start(); }, [&] { return shown && idle(); });
    if (timed)
        timed->PauseTiming();
    page.reset();
    Shell::settle();
    if (timed)
        timed->ResumeTiming();
    return stall;
}

// A start signed in; "ready_ms" ends at the dashboard's first frame, "stall_ms" runs on until every
// read was answered. The splash screen's second session restore asks for the same business again:
// "opens" counts the times the file was opened (and checked). After an update, the ordinary start
// of the same file is measured beside it in each iteration ("ordinary_stall_ms", "ordinary_ready_ms").
void startSignedIn(benchmark::State& state, Start kind) {
    shell();
    Shell::settle();
    const QString business = QStringLiteral("busy");
    // The shop's file as that business's own for the span of this benchmark.
    const QString shopFile = AppDatabase::instance().database()->path();
    const QString businessFile = QFileInfo(shopFile).dir().filePath(QStringLiteral("retailer_biz_busy.db"));
    AppDatabase::instance().close();
    if (!renameWithJournals(shopFile, businessFile)) {
        state.SkipWithError("the shop's file could not be named as the business's own");
        return;
    }
    // Opened once untimed, as the program ran on this file before: the day summaries its plain inserts
    // left stale are brought up to date, which a shop's own file never needs at a start.
    AppDatabase::instance().switchBusiness(business);
    BusinessDataHub::instance().announceBusinessChanged();
    Shell::settle();
    // The preparation's progress as the program shows it.
    if (kind == Start::afterUpdate)
        ReportSummaryFillProgress::install();
    Stall worst;
    Stall ordinary;
    double ready = 0;
    double ordinaryReady = 0;
    double opens = 0;
    for (auto _ : state) {
        if (kind == Start::afterUpdate) {
            state.PauseTiming();
            double ordinaryOpens = 0;
            ordinary.add(startOnce(nullptr, business, false, ordinaryOpens, ordinaryReady));
            AppDatabase::instance().close();
            SqlConnection(businessFile)
                .executeScript(QStringLiteral("DROP INDEX derived_inventory_movements_restores; "
                                              "DROP TABLE IF EXISTS derived_summary_definition"));
            state.ResumeTiming();
        }
        worst.add(startOnce(&state, business, kind == Start::fileOpenedTwice, opens, ready));
    }
    DerivedTables::setProgressHandler({});
    report(state, worst, ready / state.iterations());
    state.counters["opens"] = opens / state.iterations();
    if (kind == Start::afterUpdate) {
        state.counters["ordinary_stall_ms"] = ordinary.longestMs;
        state.counters["ordinary_ready_ms"] = ordinaryReady / state.iterations();
        if (ordinary.gaveUp)
            state.SkipWithError("the ordinary start was not done within the time allowed");
        if (AppDatabase::instance()
                .database()
                ->queryValue(QStringLiteral(
                    "SELECT 1 FROM sqlite_master WHERE name = 'derived_inventory_movements_restores'"))
                .isNull())
            state.SkipWithError("the start after the update did not make the newest index");
    }
    // The business's file was the busy shop's, not a new one: figures of an empty file are no start's.
    const qint64 products = AppDatabase::instance()
                                .database()
                                ->queryValue(QStringLiteral("SELECT COUNT(*) FROM products"))
                                .toInteger();
    state.counters["products"] = static_cast<double>(products);
    if (products == 0)
        state.SkipWithError("the business's file opened was not the busy shop's");
    DatabaseManager::resetForTests();
    if (!renameWithJournals(businessFile, shopFile))
        state.SkipWithError("the shop's file could not take its own name back");
    BusyShop::instance();
    BusinessDataHub::instance().announceBusinessChanged();
    Shell::settle();
}

void BM_StallStartSignedIn(benchmark::State& state) {
    startSignedIn(state, Start::ordinary);
}
BENCHMARK(BM_StallStartSignedIn)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_StallStartSignedInFileOpenedTwice(benchmark::State& state) {
    startSignedIn(state, Start::fileOpenedTwice);
}
BENCHMARK(BM_StallStartSignedInFileOpenedTwice)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_StallStartSignedInAfterAnUpdate(benchmark::State& state) {
    startSignedIn(state, Start::afterUpdate);
}
BENCHMARK(BM_StallStartSignedInAfterAnUpdate)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// A pull of 20 pages of 500 rows, each merged once the event loop had its turn (as between the
// answers of the cloud), then the reload of every holder a pull starts; with `readOnWindowThread`, the
// lists' reads run on the window's thread in one go instead, as that reload ran them before.
void pull20Pages(benchmark::State& state, bool readOnWindowThread) {
    shell();
    constexpr int kPages = 20;
    constexpr int kPageRows = 500;
    // New rows each iteration, numbered past the shop's own products.
    int nextGroup = 10000000;
    Stall worst;
    double ready = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QList<PulledPage> pages;
        for (int p = 0; p < kPages; ++p, nextGroup += kPageRows / 10)
            pages.append(PulledPage::make(kPageRows, nextGroup));
        state.ResumeTiming();
        int merged = 0;
        bool reloading = false;
        std::function<void()> next = [&] {
            SyncMergeEngine::instance().applyPullPayload(pages.at(merged).cloudUpdates,
                                                         *AppDatabase::instance().database(), 0);
            if (++merged < kPages) {
                QTimer::singleShot(0, next);
                return;
            }
            if (readOnWindowThread) {
                for (const auto read : {readSalesHistory, readLedger, readMovementLog, readCatalogue,
                                        readReportsFullYear, readDashboard})
                    benchmark::DoNotOptimize(read());
            } else {
                BusinessDataHub::instance().reloadAll();
            }
            reloading = true;
        };
        const Stall stall =
            measure([&] { QTimer::singleShot(0, next); }, [&] { return reloading && idle(); });
        worst.add(stall);
        ready += stall.readyMs;
    }
    report(state, worst, ready / state.iterations());
}

void BM_StallPull20Pages(benchmark::State& state) {
    pull20Pages(state, false);
}
BENCHMARK(BM_StallPull20Pages)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_StallPull20PagesReadOnWindowThread(benchmark::State& state) {
    pull20Pages(state, true);
}
BENCHMARK(BM_StallPull20PagesReadOnWindowThread)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Resident memory once every screen above was opened over the busy shop's file, one after the other in
// one window of the program's smallest size, as the shell makes the page of each route it visits and
// lets go of the page it leaves. Beside it, the same once the lists were read again, as after a pull.
void BM_MemoryEveryScreenOpened(benchmark::State& state) {
    SalesProvider& sales = shell().get<SalesProvider>();
    LedgerProvider& ledger = shell().get<LedgerProvider>();
    InventoryProvider& movements = shell().get<InventoryProvider>();
    for (auto _ : state) {
        QWidget window;
        window.resize(1366, 768);
        auto* area = new QVBoxLayout(&window);
        window.show();
        std::unique_ptr<QWidget> page;
        for (const char* route : {"/sales", "/ledger", "/inventory", "/products", "/reports", "/"}) {
            page.reset(RoutePages::build(QLatin1String(route)));
            area->addWidget(page.get());
            window.repaint();
            Shell::settle();
            window.repaint();
        }
        state.counters["resident_MB"] = ProcessMemory::residentMegabytes();
        sales.loadSales();
        ledger.loadLedgerData();
        movements.loadMovements();
        Shell::settle();
        window.repaint();
        state.counters["after_reload_MB"] = ProcessMemory::residentMegabytes();
    }
}
BENCHMARK(BM_MemoryEveryScreenOpened)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The same in a process of its own, so that no other benchmark's fixture is resident.
void BM_MemoryEveryScreenOpenedInItsOwnProcess(benchmark::State& state) {
    QJsonObject figures;
    for (auto _ : state) {
        figures = ProcessMemory::figuresOfOwnRun("BM_MemoryEveryScreenOpened");
        if (figures.isEmpty()) {
            state.SkipWithError("the screens' own process gave no figures");
            return;
        }
    }
    for (const char* counter : {"resident_MB", "after_reload_MB"})
        state.counters[counter] = figures.value(QLatin1String(counter)).toDouble();
}
BENCHMARK(BM_MemoryEveryScreenOpenedInItsOwnProcess)->Unit(benchmark::kSecond)->Iterations(1);
} // namespace
