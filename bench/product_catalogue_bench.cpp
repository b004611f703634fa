#include "bench_file.h"
#include "core/database/app_database.h"
#include "core/database/sql_connection.h"
#include "core/database/sql_transaction.h"
#include "features/product/data/batch_repository.h"
#include "features/product/data/new_batch.h"
#include "features/product/data/new_product.h"
#include "features/product/data/product_repository.h"
#include "features/product/presentation/providers/product_provider.h"
#include "process_memory.h"
#include "support/database_reads.h"

#include <QJsonObject>

#include <benchmark/benchmark.h>

namespace {
constexpr int kProducts = 50000;

// 50,000 products with two batches each, written once through the program's own repositories (in
// one outer transaction, so the set-up does not wait for 100,000 commits).
ProductProvider& catalogue() {
    static BenchFile file;
    file.use();
    static ProductProvider* provider = [] {
        auto db = AppDatabase::instance().database();
        withTransaction(*db, [](SqlConnection&) {
            const ProductRepository products;
            const BatchRepository batches;
            for (int i = 0; i < kProducts; ++i) {
                NewProduct input;
                input.name = QStringLiteral("Product %1 %2")
                                 .arg(i)
                                 .arg(i % 7 ? QStringLiteral("Soap") : QStringLiteral("Rice"));
                input.sku = QStringLiteral("SKU-%1").arg(i, 6, 10, QLatin1Char('0'));
                input.category = QStringLiteral("Category %1").arg(i % 20);
                input.hsnCode = QStringLiteral("%1").arg(3000 + i % 500);
                input.gstRate = 18;
                input.sellingPrice = 10 + i % 90;
                input.costPrice = 8;
                input.openingStock = i % 13;
                input.batchNumber = QStringLiteral("B%1").arg(i);
                const Product product = products.createProduct(input);
                NewBatch batch;
                batch.productId = *product.id;
                batch.batchNumber = QStringLiteral("C%1").arg(i);
                batch.sellingPrice = input.sellingPrice;
                batch.openingStock = 5;
                batch.expiryDate = QStringLiteral("2027-01-01");
                batches.addBatch(batch);
            }
        });
        auto* made = new ProductProvider;
        waitForDatabaseReads(60000);
        return made;
    }();
    return *provider;
}

// "peak_MB" is the most this process held resident during the reloads, "resident_MB" what it holds
// after them; in a run of other benchmarks both count their fixtures too.
void BM_LoadCatalogue50kProductsTwoBatches(benchmark::State& state) {
    ProductProvider& provider = catalogue();
    provider.setSearchQuery(QString());
    ProcessMemory::resetPeak();
    for (auto _ : state) {
        provider.loadProducts();
        waitForDatabaseReads(60000);
        benchmark::DoNotOptimize(provider.products().size());
    }
    state.counters["products"] = static_cast<double>(provider.products().size());
    state.counters["peak_MB"] = ProcessMemory::peakMegabytes();
    state.counters["resident_MB"] = ProcessMemory::residentMegabytes();
}
BENCHMARK(BM_LoadCatalogue50kProductsTwoBatches)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same five reloads in a process of their own, started from this one, so that nothing of the
// run's other fixtures is resident: the catalogue's own memory.
void BM_CatalogueMemoryInItsOwnProcess(benchmark::State& state) {
    QJsonObject figures;
    for (auto _ : state) {
        figures = ProcessMemory::figuresOfOwnRun("BM_LoadCatalogue50kProductsTwoBatches");
        if (figures.isEmpty()) {
            state.SkipWithError("the catalogue's own process gave no figures");
            return;
        }
    }
    for (const char* counter : {"products", "peak_MB", "resident_MB"})
        state.counters[counter] = figures.value(QLatin1String(counter)).toDouble();
}
BENCHMARK(BM_CatalogueMemoryInItsOwnProcess)->Unit(benchmark::kSecond)->Iterations(1);

// A typed search that narrows the catalogue to a handful of products (SKU and name matches).
void BM_SearchCatalogueNarrow(benchmark::State& state) {
    ProductProvider& provider = catalogue();
    for (auto _ : state) {
        provider.setSearchQuery(QStringLiteral("SKU-04211"));
        benchmark::DoNotOptimize(provider.products().size());
    }
    state.counters["products"] = static_cast<double>(provider.products().size());
    provider.setSearchQuery(QString());
}
BENCHMARK(BM_SearchCatalogueNarrow)->Unit(benchmark::kMillisecond)->Iterations(20);

// A search that still matches about one product in seven.
void BM_SearchCatalogueBroad(benchmark::State& state) {
    ProductProvider& provider = catalogue();
    for (auto _ : state) {
        provider.setSearchQuery(QStringLiteral("rice"));
        benchmark::DoNotOptimize(provider.products().size());
    }
    state.counters["products"] = static_cast<double>(provider.products().size());
    provider.setSearchQuery(QString());
}
BENCHMARK(BM_SearchCatalogueBroad)->Unit(benchmark::kMillisecond)->Iterations(10);
} // namespace
