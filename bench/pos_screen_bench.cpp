#include "busy_shop.h"
#include "core/providers/shortcut_provider.h"
#include "core/widgets/search_field.h"
#include "features/customer/presentation/providers/customer_provider.h"
#include "features/inventory/presentation/providers/inventory_provider.h"
#include "features/ledger/presentation/providers/ledger_provider.h"
#include "features/pos/presentation/pages/pos_page.h"
#include "features/pos/presentation/providers/pos_provider.h"
#include "features/pos/presentation/widgets/pos_catalog_desktop_table.h"
#include "features/product/presentation/providers/product_provider.h"
#include "features/sales/presentation/providers/sales_provider.h"
#include "features/settings/presentation/providers/settings_provider.h"
#include "navigation/state_holder_registry.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <benchmark/benchmark.h>

#include <memory>

// The POS screen over the busy shop's file (50,000 products, 100,000 earlier sales), shown offscreen
// at 1280 pixels: what a cashier waits for on a keystroke in the search, and from the checkout to the
// receipt.
namespace {
struct PosScreen {
    std::unique_ptr<QApplication> app;
    std::unique_ptr<StateHolderRegistry> registry;
    std::unique_ptr<PosPage> page;

    PosScreen() {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "retail_bench";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance())
            app = std::make_unique<QApplication>(argc, argv);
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
        page = std::make_unique<PosPage>();
        page->resize(1280, 800);
        page->show();
        settle();
    }
    static void settle() {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
};

PosScreen& screen() {
    static PosScreen instance;
    BusyShop::instance();
    return instance;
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
// transaction's end (what the 100 ms goal counts); "reloads_ms" the sales, stock log and ledger reloads
// that run once the receipt is up.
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
        while (QWidget* modal = QApplication::activeModalWidget()) {
            modal->close();
            PosScreen::settle();
        }
        for (const PosCartItem& line : BusyShop::instance().bill)
            for (int unit = 0; unit < line.quantity; ++unit)
                pos.addToCart(line.product, line.batch);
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
} // namespace
