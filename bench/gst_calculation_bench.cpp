/*
 * Times the invoice summary alone, since the line results are worked out once before the measured
 * loop.
 */
#include "core/services/gst_calculation_service.h"

#include <benchmark/benchmark.h>

// A full point-of-sale bill: 50 mixed lines, then the invoice totals with a fixed discount.
static void BM_InvoiceSummary50Lines(benchmark::State& state) {
    QList<GstLineCalculationResult> lines;
    // Rate, supply type and tax category repeat at different intervals (5, 2 and 11), so the
    // summary meets many combinations of them.
    for (int i = 0; i < 50; ++i) {
        const double rates[] = {0, 5, 12, 18, 28};
        lines.append(GstCalculationService::calculateLineItem(
            1 + i % 7, 9.99 + i * 3.35, rates[i % 5], i % 9 == 0 ? 12 : 0,
            i % 2 ? SupplyType::interState : SupplyType::intraState,
            i % 11 == 0 ? TaxCategory::exempt : TaxCategory::taxable));
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(
            GstCalculationService::calculateInvoiceSummary(lines, DiscountType::fixedAmount, 25.5));
}
BENCHMARK(BM_InvoiceSummary50Lines);
