/*
 * Measures the cost of a frame with ten thousand looping tweens, and the heap allocations it
 * makes, at three levels: a bare tween manager writing floats, transform tweens inside a running
 * engine, and tween components set up on scene objects. Each benchmark builds its tweens untimed
 * and hands MeasureFrames a callable that advances them by a fixed 1/60 second. The last two time
 * the engine's whole frame, so their figures hold more than tween work.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/AllocationCounter.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/tween/TweenManager.h"

namespace vesk {
namespace {

constexpr int kTweens = 10000;

// Reports the heap allocations made by the measured frames.
template <class F>
void MeasureFrames(benchmark::State& state, F&& frame) {
    frame(); // warm up
    // Read after the warm-up frame, so that one-time allocations made there stay out of the
    // average.
    const uint64_t before = bench::AllocationCount();
    int64_t frames = 0;
    for (auto _ : state) {
        frame();
        ++frames;
    }
    const uint64_t allocations = bench::AllocationCount() - before;
    state.counters["heap_allocs_per_frame"] = frames ? double(allocations) / double(frames) : 0.0;
    state.counters["tweens"] = kTweens;
}

// Float tweens with every ease, looping forever so that they stay active.
void BM_Tweens10000Values(benchmark::State& state) {
    TweenManager tweens;
    std::vector<float> values(kTweens);
    for (int i = 0; i < kTweens; ++i) {
        // The setter keeps this pointer, so the vector must not be resized while the tweens run.
        float* v = &values[i];
        // Durations run from 0.5 to 1.1 seconds, so the tweens don't all turn round on the same
        // frame: i = 9 gives 0.5 + 2 * 0.1 = 0.7.
        tweens.Value(0, 1, 0.5f + float(i % 7) * 0.1f, [v](float x) { *v = x; })
            .SetEase(static_cast<Ease>(i % static_cast<int>(Ease::Custom)))
            .SetLoops(-1, LoopType::Yoyo);
    }
    MeasureFrames(state, [&] { tweens.Update(UpdateKind::Normal, 1.0f / 60, 1.0f / 60); });
    benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_Tweens10000Values)->Unit(benchmark::kMicrosecond);

// Transform shortcuts (moves, punches, shakes, rotations) on 10,000 objects, through the frame loop.
void BM_Tweens10000Transforms(benchmark::State& state) {
    EngineDef def;
    def.assetRoot = VESK_BENCH_ASSET_DIR;
    Engine engine(def);
    TweenManager& tweens = engine.Tweens();
    for (int i = 0; i < kTweens; ++i) {
        Transform& t = engine.ActiveScene().CreateObject("Tweened").GetTransform();
        // Splits the objects evenly, 2,500 to each kind of tween.
        switch (i % 4) {
        case 0: tweens.LocalMove(t, {1, 2, 3}, 1).SetLoops(-1, LoopType::Yoyo); break;
        case 1: tweens.PunchScale(t, glm::vec3(0.3f), 1).SetLoops(-1); break;
        case 2: tweens.ShakePosition(t, 1, glm::vec3(0.5f)).SetLoops(-1); break;
        default: tweens.LocalRotate(t, {0, 0, 720}, 1, RotateMode::FastBeyond360).SetLoops(-1); break;
        }
    }
    MeasureFrames(state, [&] { engine.Frame(1.0f / 60); });
}
BENCHMARK(BM_Tweens10000Transforms)->Unit(benchmark::kMicrosecond);

// Scene-set animations (bobs, breaths, turns, punches) on 10,000 objects, looping, through the frame loop.
void BM_TweenAnimations10000(benchmark::State& state) {
    EngineDef def;
    def.assetRoot = VESK_BENCH_ASSET_DIR;
    Engine engine(def);
    for (int i = 0; i < kTweens; ++i) {
        GameObject& o = engine.ActiveScene().CreateObject("Animated");
        // Kept inactive while the component is added and filled in, so that activation finds every
        // setting in place.
        o.SetActive(false);
        TweenAnimation& a = *o.AddComponent<TweenAnimation>();
        // Cycles through the type values 0 to 4, giving 2,000 objects each.
        a.animationType = static_cast<TweenAnimationType>(i % 5);
        a.to = {0.3f, 0.2f, 0.1f};
        a.relative = true;
        a.loops = -1;
        a.loopType = LoopType::Yoyo;
        o.SetActive(true);
    }
    MeasureFrames(state, [&] { engine.Frame(1.0f / 60); });
}
BENCHMARK(BM_TweenAnimations10000)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace vesk
