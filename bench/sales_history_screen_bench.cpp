#include "busy_shop.h"
#include "core/providers/settings_provider.h"
#include "core/providers/state_holder_registry.h"
#include "core/widgets/search_field.h"
#include "features/inventory/presentation/providers/inventory_provider.h"
#include "features/sales/presentation/pages/sales_history_page.h"
#include "features/sales/presentation/providers/sales_provider.h"
#include "features/sales/presentation/widgets/sales_invoices_view.h"
#include "support/database_reads.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

#include <benchmark/benchmark.h>

#include <memory>

// The sales history screen over the busy shop's file (100,000 earlier sales), shown offscreen at 1280
// pixels: the wait from opening the screen to its first frame with the invoices listed, and a
// keystroke in its search, typed and drawn.
namespace {
struct HistoryScreen {
    std::unique_ptr<StateHolderRegistry> registry;

    HistoryScreen() {
        BusyShop::instance();
        registry = std::make_unique<StateHolderRegistry>();
        registry->add<SettingsProvider>();
        registry->add<SalesProvider>();
        registry->add<InventoryProvider>();
        settle();
    }
    // Until the reads handed to the database worker were answered and the events queued were handled.
    static void settle() {
        waitForDatabaseReads(60000);
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
};

HistoryScreen& screen() {
    static HistoryScreen instance;
    BusyShop::instance();
    return instance;
}

// Opening the screen: the page built over the lists as last loaded, shown and painted, then the
// reload it starts after that first frame. "first_frame_ms" is the part up to the first paint.
void BM_SalesHistoryScreenOpen(benchmark::State& state) {
    HistoryScreen& s = screen();
    double firstFrame = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        auto page = std::make_unique<SalesHistoryPage>();
        page->resize(1280, 800);
        page->show();
        page->repaint();
        firstFrame += timer.nsecsElapsed() / 1e6;
        HistoryScreen::settle();
        state.PauseTiming();
        page.reset();
        state.ResumeTiming();
    }
    state.counters["first_frame_ms"] = firstFrame / state.iterations();
    state.counters["sales"] = s.registry->get<SalesProvider>().totalInvoicesCount();
}
BENCHMARK(BM_SalesHistoryScreenOpen)->Unit(benchmark::kMillisecond)->Iterations(5);

// One keystroke in the invoice search, typed and drawn. Argument 0: "" ↔ "I" (every invoice
// matches); 1: "INV-2024010" ↔ "INV-20240101" (4,500 and 500), every other keystroke taking the
// character back; 2: the whole text selected and typed over, "5" ↔ "7", so each keystroke searches
// the whole list for a text it has not narrowed before.
void BM_SalesHistoryScreenKeystroke(benchmark::State& state) {
    HistoryScreen& s = screen();
    auto page = std::make_unique<SalesHistoryPage>();
    page->resize(1280, 800);
    page->show();
    HistoryScreen::settle();
    SearchField* field = page->invoices()->searchField();
    field->setFocus();
    const bool narrow = state.range(0) == 1;
    const bool overtype = state.range(0) == 2;
    field->clear();
    if (narrow)
        QTest::keyClicks(field, QStringLiteral("INV-2024010"));
    HistoryScreen::settle();
    bool add = true;
    for (auto _ : state) {
        if (overtype) {
            field->selectAll();
            QTest::keyClick(field, add ? '5' : '7');
        } else if (add)
            QTest::keyClick(field, narrow ? '1' : 'I');
        else
            QTest::keyClick(field, Qt::Key_Backspace);
        QCoreApplication::processEvents();
        add = !add;
    }
    state.counters["sales"] = s.registry->get<SalesProvider>().totalInvoicesCount();
    field->clear();
    HistoryScreen::settle();
}
BENCHMARK(BM_SalesHistoryScreenKeystroke)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
} // namespace
