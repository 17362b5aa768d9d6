#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "bench/AllocationCounter.h"

namespace {

// A counter that misses a route would show allocating code as allocation-free, so before any
// bench runs, check that operator new and a C library's own allocation (strdup) are both seen.
bool CounterSeesEveryRoute() {
    const uint64_t before = vesk::bench::AllocationCount();
    auto block = std::make_unique<int>(1);
    benchmark::DoNotOptimize(block.get());
    char* copy = strdup("counted");
    benchmark::DoNotOptimize(copy);
    std::free(copy);
    return vesk::bench::AllocationCount() - before >= 2;
}

} // namespace

int main(int argc, char** argv) {
    if (!CounterSeesEveryRoute()) {
        std::fprintf(stderr, "the allocation counter does not see every allocation; its figures would be wrong\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
