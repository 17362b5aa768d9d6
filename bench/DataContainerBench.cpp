#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "bench/AllocationCounter.h"
#include "core/DataContainer.h"
#include "platform/engine/Engine.h"
#include "platform/storage/KeyValueStore.h"

namespace vesk {
namespace {

constexpr int kWrites = 10'000;

// Writes through a stored container (auto-save), as the progression counters do: the
// announcement, the container's own copy and the store's committed write. Real time, because a
// write is mostly waiting for the disk.
void BM_DataContainerIntWrites(benchmark::State& state) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("vesk-container-bench-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    {
        EngineDef def;
        def.assetRoot = VESK_BENCH_ASSET_DIR;
        Engine engine(def);
        engine.SetStore(KeyValueStore::Open(dir));
        DataContainer<int> counter(engine.Services(), "PassedLevels", 0);
        int heard = 0;
        counter.Changed.Subscribe([&heard](int) { ++heard; });
        counter.SetValue(-1); // prepares and caches the write statement

        const uint64_t before = bench::AllocationCount();
        int i = 0;
        for (auto _ : state) counter.SetValue(i++);
        const uint64_t allocations = bench::AllocationCount() - before;
        benchmark::DoNotOptimize(heard);
        state.SetItemsProcessed(state.iterations());
        state.counters["heap_allocs_per_write"] =
            benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_DataContainerIntWrites)->Iterations(kWrites)->UseRealTime()->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace vesk
