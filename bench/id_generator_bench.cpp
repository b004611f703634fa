/*
 * Times single IdGenerator::generate calls; DoNotOptimize keeps each unused result from being
 * discarded.
 */
#include "core/utils/id_generator.h"

#include <benchmark/benchmark.h>

static void BM_IdGenerate(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(IdGenerator::generate());
}
BENCHMARK(BM_IdGenerate);
