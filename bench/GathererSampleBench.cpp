#include <benchmark/benchmark.h>

#include <memory>

#include "ai/Gatherer.h"
#include "ai/StockPile.h"
#include "app/GameTypes.h"
#include "bench/AllocationCounter.h"
#include "bench/HeadlessGame.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/navigation/NavMesh.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/scene/Scene.h"
#include "ride/RidePhysics.h"

namespace vesk {
namespace {

// The shipped gatherer sample, loaded as the game loads it (ride physics, game types), headless.
class GathererSample {
public:
    GathererSample() {
        app::RegisterGameTypes();
        EngineDef def;
        def.assetRoot = VESK_BENCH_ASSET_DIR;
        engine_ = std::make_unique<Engine>(def);
        RidePhysics::Apply(engine_->AddModule<PhysicsModule>());
        Reload();
    }
    GathererSample(const GathererSample&) = delete;
    GathererSample& operator=(const GathererSample&) = delete;

    static constexpr float kFrame = 1.0f / 60.0f;
    /// Loads the sample afresh and runs its first frame, which bakes the navigation mesh.
    void Reload() {
        engine_->Scenes().LoadSceneNow("GathererSample");
        engine_->Frame(kFrame);
    }
    Engine& engine() { return *engine_; }
    Scene& scene() { return engine_->ActiveScene(); }

private:
    // First, so that it outlives the engine.
    bench::QuietLog quiet_;
    std::unique_ptr<Engine> engine_;
};

// One frame of the sample with its two gatherers and the beast at work. The scene is reloaded
// (outside the timing, allocations not counted) after each minute of game time, so that the trees
// never run out and the workers stay busy.
void BM_GathererSampleFrame(benchmark::State& state) {
    constexpr int kFramesPerRun = 3600;
    GathererSample sample;
    uint64_t allocations = 0;
    uint64_t before = bench::AllocationCount();
    int64_t frames = 0;
    for (auto _ : state) {
        sample.engine().Frame(GathererSample::kFrame);
        if (++frames % kFramesPerRun == 0) {
            state.PauseTiming();
            allocations += bench::AllocationCount() - before;
            sample.Reload();
            before = bench::AllocationCount();
            state.ResumeTiming();
        }
    }
    allocations += bench::AllocationCount() - before;
    state.counters["heap_allocs_per_frame"] = frames ? double(allocations) / double(frames) : 0.0;
    state.counters["agents"] = double(sample.scene().FindObjectsOfType<Gatherer>().size() + 1);
    if (const StockPile* pile = sample.scene().FindObjectOfType<StockPile>()) state.counters["stockpile"] = pile->Gathered();
}
BENCHMARK(BM_GathererSampleFrame)->Unit(benchmark::kMicrosecond);

// One agent's path across the sample ground, corner to corner around the rocks and the wall.
void BM_GathererSamplePathAcrossTheGround(benchmark::State& state) {
    GathererSample sample;
    const glm::vec3 from{-17, 0, -11}, to{17, 0, 15};
    NavMesh::CalculatePathLength(sample.scene(), from, to); // sizes the scratch
    double total = 0;
    int64_t queries = 0;
    for (auto _ : state) {
        total += NavMesh::CalculatePathLength(sample.scene(), from, to).value_or(-1);
        ++queries;
    }
    state.counters["path_m"] = queries ? total / double(queries) : 0.0;
}
BENCHMARK(BM_GathererSamplePathAcrossTheGround)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace vesk
