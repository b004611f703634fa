#include "busy_shop.h"
#include "core/providers/settings_provider.h"
#include "core/providers/state_holder_registry.h"
#include "core/widgets/search_field.h"
#include "features/category/presentation/providers/category_provider.h"
#include "features/product/presentation/pages/product_list_page.h"
#include "features/product/presentation/providers/product_provider.h"
#include "features/product/presentation/widgets/product_header.h"
#include "support/database_reads.h"

#include <QCoreApplication>
#include <QTest>

#include <benchmark/benchmark.h>

#include <memory>

// The products screen over the busy shop's file (50,000 products), shown offscreen at 1280 pixels:
// its first frame when opened, and a keystroke in its search.
namespace {
struct ProductsScreen {
    std::unique_ptr<StateHolderRegistry> registry;

    ProductsScreen() {
        BusyShop::instance();
        registry = std::make_unique<StateHolderRegistry>();
        registry->add<SettingsProvider>();
        registry->add<CategoryProvider>();
        registry->add<ProductProvider>();
        // The catalogue is held from the start of the run, as the shell's holders are.
        registry->get<ProductProvider>();
        registry->get<CategoryProvider>();
        settle();
    }
    // Until the reads handed to the database worker were answered and the events queued were handled.
    static void settle() {
        waitForDatabaseReads(60000);
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
};

ProductsScreen& screen() {
    static ProductsScreen instance;
    // The shop's file is the open one, whichever benchmark ran before.
    BusyShop::instance();
    return instance;
}

// From opening the screen to its first frame painted: the page built over the held catalogue and
// drawn (the reload it starts after that frame is not counted).
void BM_ProductsScreenFirstFrame(benchmark::State& state) {
    screen();
    for (auto _ : state) {
        auto page = std::make_unique<ProductListPage>();
        page->resize(1280, 800);
        page->show();
        page->repaint();
        state.PauseTiming();
        page.reset();
        ProductsScreen::settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ProductsScreenFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

// One keystroke in the products search, typed and drawn; every other one takes the character back.
// Argument 0: "" ↔ "P" (every product matches); 1: "Product 4" ↔ "Product 42".
void BM_ProductsSearchKeystroke(benchmark::State& state) {
    ProductsScreen& s = screen();
    ProductListPage page;
    page.resize(1280, 800);
    page.show();
    ProductsScreen::settle();
    SearchField* field = page.header()->searchField();
    field->setFocus();
    const bool narrow = state.range(0) == 1;
    if (narrow)
        QTest::keyClicks(field, QStringLiteral("Product 4"));
    ProductsScreen::settle();
    bool add = true;
    for (auto _ : state) {
        if (add)
            QTest::keyClick(field, narrow ? '2' : 'P');
        else
            QTest::keyClick(field, Qt::Key_Backspace);
        page.repaint();
        add = !add;
    }
    state.counters["rows"] = s.registry->get<ProductProvider>().products().size();
    field->clear();
    ProductsScreen::settle();
}
BENCHMARK(BM_ProductsSearchKeystroke)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(40);
} // namespace
