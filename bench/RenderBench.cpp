#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "platform/PlatformTypes.h"
#include "platform/display/Gl.h"
#include "platform/display/OffscreenRenderer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"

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

} // namespace
} // namespace vesk
