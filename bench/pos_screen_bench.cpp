#include "busy_shop.h"
#include "core/providers/settings_provider.h"
#include "core/providers/shortcut_provider.h"
#include "core/providers/state_holder_registry.h"
#include "core/widgets/search_field.h"
#include "features/customer/presentation/providers/customer_provider.h"
#include "features/dashboard/presentation/providers/dashboard_provider.h"
#include "features/dues/presentation/providers/dues_provider.h"
#include "features/inventory/presentation/providers/inventory_provider.h"
#include "features/ledger/presentation/providers/ledger_provider.h"
#include "features/pos/presentation/pages/pos_page.h"
#include "features/pos/presentation/providers/pos_provider.h"
#include "features/pos/presentation/widgets/pos_catalog_desktop_table.h"
#include "features/product/presentation/providers/product_provider.h"
#include "features/reports/presentation/providers/reports_provider.h"
#include "features/sales/presentation/providers/sales_provider.h"
#include "support/database_reads.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

// The POS screen over the busy shop's file (50,000 products, 100,000 earlier sales), shown offscreen
// at 1280 pixels: what a cashier waits for on a keystroke in the search, from the checkout to the
// receipt, and from the checkout until the window answers again. Every state holder a sale touches is
// made, as once the cashier has opened their screens.
namespace {
struct PosScreen {
    std::unique_ptr<StateHolderRegistry> registry;
    std::unique_ptr<PosPage> page;

    PosScreen() {
        BusyShop::instance();
        registry = std::make_unique<StateHolderRegistry>();
        registry->add<SettingsProvider>();
        registry->add<ShortcutProvider>();
        registry->add<ProductProvider>();
        registry->add<CustomerProvider>();
        registry->add<PosProvider>();
        registry->add<SalesProvider>();
        registry->add<InventoryProvider>();
        registry->add<LedgerProvider>();
        registry->add<DuesProvider>();
        registry->add<DashboardProvider>();
        registry->add<ReportsProvider>();
        registry->get<SalesProvider>();
        registry->get<InventoryProvider>();
        registry->get<LedgerProvider>();
        registry->get<DuesProvider>();
        registry->get<DashboardProvider>();
        registry->get<ReportsProvider>();
        page = std::make_unique<PosPage>();
        page->resize(1280, 800);
        page->show();
        settle();
    }
    // Until the reads handed to the database worker were answered and the events queued were handled.
    static void settle() {
        waitForDatabaseReads(60000);
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    // Runs the event loop until nothing is left to do: no posted event, no timer due, no read of the
    // database worker unanswered.
    static void untilIdle() {
        QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
        for (int round = 0; round < 100; ++round) {
            const bool worked = dispatcher->processEvents(QEventLoop::AllEvents);
            if (!worked && waitForDatabaseReads(0))
                break;
            waitForDatabaseReads(60000);
        }
    }
    // Closes the receipt and fills the cart with the bill.
    void prepareBill() {
        while (QWidget* modal = QApplication::activeModalWidget()) {
            modal->close();
            settle();
        }
        PosProvider& pos = registry->get<PosProvider>();
        for (const PosCartItem& line : BusyShop::instance().bill)
            for (int unit = 0; unit < line.quantity; ++unit)
                pos.addToCart(line.product, line.batch);
    }
};

// Adds the time each holder spends between its loading flag going up and down to `spent`.
template <class Holder> QMetaObject::Connection timeLoads(Holder& holder, double& spent) {
    auto timer = std::make_shared<QElapsedTimer>();
    return QObject::connect(&holder, &Holder::changed, [&holder, &spent, timer] {
        if (holder.isLoading())
            timer->start();
        else if (timer->isValid()) {
            spent += timer->nsecsElapsed() / 1e6;
            timer->invalidate();
        }
    });
}

PosScreen& screen() {
    // Never destroyed: its windows would go after Qt's own statics at exit, which crashes.
    static PosScreen* instance = new PosScreen;
    BusyShop::instance();
    return *instance;
}

// One keystroke in the POS search, typed into the field and drawn: the list narrows in memory, the
// table model resets and the visible rows are painted. Every other keystroke takes the character
// back, so each iteration is one keystroke. Argument 0: "" ↔ "P" (every product matches, the widest
// list); 1: "Product 4" ↔ "Product 42" (11,111 and 1,111 rows).
void BM_PosSearchKeystroke(benchmark::State& state) {
    PosScreen& s = screen();
    SearchField* field = s.page->catalogTable()->searchField();
    field->setFocus();
    const bool narrow = state.range(0) == 1;
    field->clear();
    if (narrow)
        QTest::keyClicks(field, QStringLiteral("Product 4"));
    PosScreen::settle();
    bool add = true;
    for (auto _ : state) {
        if (add)
            QTest::keyClick(field, narrow ? '2' : 'P');
        else
            QTest::keyClick(field, Qt::Key_Backspace);
        QCoreApplication::processEvents();
        add = !add;
    }
    state.counters["rows"] = s.registry->get<ProductProvider>().products().size();
    field->clear();
    PosScreen::settle();
}
BENCHMARK(BM_PosSearchKeystroke)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(40);

// A 10-line bill from F12 to the receipt on screen: the checkout transaction, the sold products read
// again, the receipt read back and its dialog shown. "after_sale_ms" is the part after the
// transaction's end (what the 100 ms goal counts); "reloads_ms" the next rounds of the event loop once
// the receipt is up (what reloads there; BM_PosSaleUntilIdle names the holders).
void BM_PosSaleToReceipt(benchmark::State& state) {
    PosScreen& s = screen();
    PosProvider& pos = s.registry->get<PosProvider>();
    QElapsedTimer sinceTransaction;
    bool submitting = false;
    const QMetaObject::Connection watch = QObject::connect(&pos, &PosProvider::changed, [&] {
        if (submitting && !pos.isSubmitting())
            sinceTransaction.start();
        submitting = pos.isSubmitting();
    });
    double afterSale = 0;
    double reloads = 0;
    for (auto _ : state) {
        state.PauseTiming();
        s.prepareBill();
        state.ResumeTiming();

        QTest::keyClick(s.page->catalogTable()->searchField(), Qt::Key_F12);
        // The receipt's first frame: the dialog's paint comes before the reloads posted after it.
        QWidget* receipt = QApplication::activeModalWidget();
        if (receipt)
            receipt->repaint();
        afterSale += sinceTransaction.nsecsElapsed() / 1e6;

        state.PauseTiming();
        QElapsedTimer reload;
        reload.start();
        PosScreen::settle();
        reloads += reload.nsecsElapsed() / 1e6;
        state.ResumeTiming();
    }
    QObject::disconnect(watch);
    state.counters["after_sale_ms"] = afterSale / state.iterations();
    state.counters["reloads_ms"] = reloads / state.iterations();
}
BENCHMARK(BM_PosSaleToReceipt)->Unit(benchmark::kMillisecond)->Iterations(10);

// A 10-line bill from F12 until the event loop is idle again, the receipt open: what the cashier waits
// before the next customer. The "<holder>_ms" counters are the time each state holder spent loading in
// that span (0 for one that did not reload).
void BM_PosSaleUntilIdle(benchmark::State& state) {
    PosScreen& s = screen();
    StateHolderRegistry& registry = *s.registry;
    std::map<std::string, double> spent;
    const QList<QMetaObject::Connection> watches{
        timeLoads(registry.get<ProductProvider>(), spent["products_ms"]),
        timeLoads(registry.get<SalesProvider>(), spent["sales_ms"]),
        timeLoads(registry.get<InventoryProvider>(), spent["inventory_ms"]),
        timeLoads(registry.get<LedgerProvider>(), spent["ledger_ms"]),
        timeLoads(registry.get<DuesProvider>(), spent["dues_ms"]),
        timeLoads(registry.get<DashboardProvider>(), spent["dashboard_ms"]),
        timeLoads(registry.get<ReportsProvider>(), spent["reports_ms"]),
    };
    for (auto _ : state) {
        state.PauseTiming();
        s.prepareBill();
        PosScreen::untilIdle();
        state.ResumeTiming();

        QTest::keyClick(s.page->catalogTable()->searchField(), Qt::Key_F12);
        PosScreen::untilIdle();
    }
    for (const QMetaObject::Connection& watch : watches)
        QObject::disconnect(watch);
    for (const auto& [name, total] : spent)
        state.counters[name] = total / state.iterations();
}
BENCHMARK(BM_PosSaleUntilIdle)->Unit(benchmark::kMillisecond)->Iterations(10);
} // namespace
