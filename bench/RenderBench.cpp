#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/AutoplayBot.h"
#include "app/GameTypes.h"
#include "bench/AllocationCounter.h"
#include "platform/PlatformTypes.h"
#include "platform/display/Gl.h"
#include "platform/display/OffscreenRenderer.h"
#include "platform/engine/Engine.h"
#include "platform/data/AssetDatabase.h"
#include "platform/engine/SceneManager.h"
#include "platform/log/Log.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/storage/KeyValueStore.h"
#include "ride/RidePhysics.h"

namespace vesk {
namespace {

// One whole frame of the Showcase scene (update, 3D, interface) drawn offscreen at 1280 x 720 with
// Mesa; glFinish makes the figure include the GPU's (llvmpipe's) work, not just the submission.
void BM_RenderShowcaseFrame(benchmark::State& state) {
    RegisterPlatformTypes();
    EngineDef def;
    def.assetRoot = VESK_BENCH_ASSET_DIR;
    Engine engine(def);
    OffscreenRenderer& offscreen = engine.AddModule<OffscreenRenderer>(engine, 1280, 720);
    engine.Scenes().LoadSceneNow("Showcase");
    // Warm up: textures, meshes, glyphs and instance buffers are made in the first frames.
    for (int i = 0; i < 30; ++i) offscreen.RenderFrame(1.0f / 60);
    glFinish();
    const uint64_t before = bench::AllocationCount();
    int64_t frames = 0;
    for (auto _ : state) {
        offscreen.RenderFrame(1.0f / 60);
        glFinish();
        ++frames;
    }
    const uint64_t allocations = bench::AllocationCount() - before;
    state.counters["draw_calls"] = offscreen.GetRenderer().DrawCalls();
    state.counters["heap_allocs_per_frame"] = frames ? double(allocations) / double(frames) : 0.0;
}
BENCHMARK(BM_RenderShowcaseFrame)->Unit(benchmark::kMillisecond);

// One frame of the shipped game scene with its level built, the bot riding, drawn offscreen at
// 1280 x 720: the main thread's CPU per frame (update, physics, 3D and interface submission; the
// wait in glFinish for llvmpipe's threads is not CPU of this thread) and the frame's draw calls.
void BM_RenderLevelFrame(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    app::RegisterGameTypes();
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("vesk-render-bench-" + std::to_string(::getpid()));
    {
        EngineDef def;
        def.assetRoot = VESK_BENCH_ASSET_DIR;
        Engine engine(def);
        engine.SetStore(KeyValueStore::Open(dir));
        engine.Assets().PreloadSettings();
        RidePhysics::Apply(engine.AddModule<PhysicsModule>());
        engine.AddModule<app::AutoplayBot>(engine);
        OffscreenRenderer& offscreen = engine.AddModule<OffscreenRenderer>(engine, 1280, 720);
        engine.Scenes().LoadSceneNow("Game_1");
        // Into the ride: the level is built, the bot holds on, the caches are warm.
        for (int i = 0; i < 240; ++i) offscreen.RenderFrame(engine.FrameTime());
        glFinish();
        for (auto _ : state) {
            offscreen.RenderFrame(engine.FrameTime());
            glFinish();
        }
        state.counters["draw_calls"] = offscreen.GetRenderer().DrawCalls();
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    Log::SetConsoleEnabled(true);
}
BENCHMARK(BM_RenderLevelFrame)->Unit(benchmark::kMillisecond)->Iterations(300);

} // namespace
} // namespace vesk
