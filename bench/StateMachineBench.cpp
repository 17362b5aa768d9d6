/*
 * Measures how long a state machine takes to deliver one pushed state to a thousand components,
 * with its optimized mode off and on. The mode is chosen through a settings file in a temporary
 * asset folder, which has to be written before the engine is made on it. The scene is then filled
 * and checked, and only the pushes are timed.
 */
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/CoreTypes.h"
#include "core/GameStateMachine.h"
#include "core/GameStateMachineUser.h"
#include "platform/PlatformTypes.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Scene.h"

namespace vesk {
namespace {

constexpr int kSubscribers = 1000;

class CountingUser : public GameStateMachineUser {
public:
    void OnCustomStateC() override { ++calls; }
    int64_t calls = 0;
};

// An asset folder with or without the optimized mode switched on; removed afterwards.
class BenchAssets {
public:
    explicit BenchAssets(bool optimized)
        : root_(std::filesystem::temp_directory_path() / ("vesk-bench-" + std::to_string(::getpid()))) {
        // Clears what an earlier process with the same id may have left, since a stale settings
        // file would switch the mode on for the run that wants it off.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "settings");
        // The temporary stream closes at the end of this statement, so the file is complete before
        // an engine can read it.
        if (optimized) std::ofstream(root_ / "settings/CoreSettings.json") << R"({"stateMachineOptimizedMode": true})";
    }
    ~BenchAssets() { std::filesystem::remove_all(root_); }
    const std::filesystem::path& Root() const { return root_; }

private:
    std::filesystem::path root_;
};

// One push of a repeatable state to 1,000 state users, each on its own object. Argument 1 runs
// the optimized mode (no per-call error guard).
void BM_PushToThousandUsers(benchmark::State& state) {
    const bool optimized = state.range(0) != 0;
    // Declared before the engine, so it is destroyed after it and the folder outlives its user, on
    // the early return too.
    BenchAssets assets(optimized);
    RegisterPlatformTypes();
    RegisterCoreTypes();
    EngineDef def;
    def.assetRoot = assets.Root();
    Engine engine(def);
    Scene& scene = engine.ActiveScene();
    GameStateMachine& machine = *scene.CreateObject("Machine").AddComponent<GameStateMachine>();
    CountingUser* last = nullptr;
    for (int i = 0; i < kSubscribers; ++i) last = scene.CreateObject("User").AddComponent<CountingUser>();
    // Guards the figure: a missing subscriber or an unread setting would otherwise time the wrong
    // work without notice.
    if (machine.SubscriberCount<CustomStateC>() != kSubscribers || machine.OptimizedMode() != optimized) {
        state.SkipWithError("the scene was not set up as intended");
        return;
    }
    for (auto _ : state) machine.Push<CustomStateC>();
    benchmark::DoNotOptimize(last->calls);
    state.SetItemsProcessed(state.iterations() * kSubscribers);
}
BENCHMARK(BM_PushToThousandUsers)->ArgName("optimized")->Arg(0)->Arg(1);

} // namespace
} // namespace vesk
