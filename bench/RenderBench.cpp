#include <benchmark/benchmark.h>

#include <exception>

#include "bench/AllocationCounter.h"
#include "bench/HeadlessGame.h"
#include "core/GameState.h"
#include "core/GameStateMachine.h"
#include "platform/PlatformTypes.h"
#include "platform/display/Gl.h"
#include "platform/display/OffscreenRenderer.h"
#include "platform/engine/Engine.h"
#include "platform/data/AssetDatabase.h"
#include "platform/engine/SceneManager.h"
#include "platform/scene/Scene.h"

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
// 1280 x 720 by the game as the app sets it up (bench/HeadlessGame.h): the main thread's CPU per
// frame (update, physics, 3D and interface submission; the wait in glFinish for llvmpipe's threads
// is not CPU of this thread), the frame's draw calls and its heap blocks.
void BM_RenderLevelFrame(benchmark::State& state) {
    try {
        bench::HeadlessGame game("Game_1", 1280, 720);
        Scene& scene = game.ActiveScene();
        // Into the ride: the level is built, the run under way, the caches warm.
        for (int i = 0; i < 60 * 60; ++i) {
            const GameStateMachine* machine = scene.FindObjectOfType<GameStateMachine>();
            if (machine && machine->Was<RunningState>()) break;
            game.Frame();
        }
        for (int i = 0; i < 240; ++i) game.Frame();
        glFinish();
        const uint64_t before = bench::AllocationCount();
        int64_t frames = 0;
        for (auto _ : state) {
            game.Frame();
            glFinish();
            ++frames;
        }
        const uint64_t allocations = bench::AllocationCount() - before;
        state.counters["draw_calls"] = game.Offscreen()->GetRenderer().DrawCalls();
        state.counters["heap_allocs_per_frame"] = frames ? double(allocations) / double(frames) : 0.0;
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}
BENCHMARK(BM_RenderLevelFrame)->Unit(benchmark::kMillisecond)->Iterations(300);

} // namespace
} // namespace vesk
