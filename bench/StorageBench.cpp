#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "platform/storage/KeyValueStore.h"

namespace vesk {
namespace {

constexpr int kWrites = 10'000;

// Stored writes of an int to distinct keys of the save store, each its own synced transaction.
// Argument 0 keeps the store's synchronous=FULL; 1 measures synchronous=NORMAL for comparison.
// Real time, because a write is mostly waiting for the disk.
void BM_StorageSetInt(benchmark::State& state) {
    const bool normalSync = state.range(0) == 1;
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("vesk-storage-bench-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::vector<std::string> keys;
    keys.reserve(kWrites);
    for (int i = 0; i < kWrites; ++i) keys.push_back("key" + std::to_string(i));
    {
        auto store = KeyValueStore::Open(dir);
        if (normalSync) store->Db().Exec("PRAGMA synchronous=NORMAL");
        store->SetInt(kSaveStore, "warm-up", 0); // prepares and caches the write statement

        const uint64_t before = bench::AllocationCount();
        int i = 0;
        for (auto _ : state) {
            store->SetInt(kSaveStore, keys[static_cast<size_t>(i) % keys.size()], i);
            ++i;
        }
        const uint64_t allocations = bench::AllocationCount() - before;
        state.SetItemsProcessed(state.iterations());
        state.counters["heap_allocs_per_write"] =
            benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
        state.SetLabel(normalSync ? "synchronous=NORMAL" : "synchronous=FULL");
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StorageSetInt)->Arg(0)->Arg(1)->Iterations(kWrites)->UseRealTime()->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace vesk
