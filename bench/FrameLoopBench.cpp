/*
 * Times one engine frame over 1000 objects, with one small component working in Update, one in
 * FixedUpdate and one in LateUpdate on each. The scene is filled and run for ten frames before the
 * timed loop, so start-up work stays out of the figures. The allocation counter is read on both
 * sides of the loop, and the difference is shared out over the frames run.
 */
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/AllocationCounter.h"
#include "platform/engine/Engine.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Scene.h"

namespace vesk {
namespace {

// Three small components per object, each with a little work in a different hook.
class Spinner : public Component {
public:
    void Update() override { GetTransform().Rotate({0, 90 * GetGameObject().GetScene().Services().GetTime().DeltaTime(), 0}); }
};

class Bobber : public Component {
public:
    // Only y is replaced, so the x that sets the objects apart survives. The phase goes to
    // std::sin as radians, so one full bob takes about 6.28 s of fixed time.
    void FixedUpdate() override {
        phase += GetGameObject().GetScene().Services().GetTime().FixedDeltaTime();
        auto p = GetTransform().LocalPosition();
        p.y = std::sin(phase);
        GetTransform().SetLocalPosition(p);
    }
    float phase = 0;
};

class Follower : public Component {
public:
    void LateUpdate() override { distance = glm::length(GetTransform().Position()); }
    float distance = 0;
};

void BM_FrameLoop1000Objects(benchmark::State& state) {
    EngineDef def;
    def.assetRoot = VESK_BENCH_ASSET_DIR;
    Engine engine(def);
    Scene& scene = engine.ActiveScene();
    for (int i = 0; i < 1000; ++i) {
        GameObject& o = scene.CreateObject("Object");
        o.GetTransform().SetPosition({float(i), 0, 0});
        o.AddComponent<Spinner>();
        o.AddComponent<Bobber>();
        o.AddComponent<Follower>();
    }
    engine.RunFrames(10); // warm up: starts, first buffers
    const uint64_t before = bench::AllocationCount();
    int64_t frames = 0;
    for (auto _ : state) {
        engine.Frame(1.0f / 60);
        ++frames;
    }
    const uint64_t allocations = bench::AllocationCount() - before;
    state.counters["heap_allocs_per_frame"] = frames ? double(allocations) / double(frames) : 0.0;
    state.counters["objects"] = 1000;
    state.counters["components"] = 3000;
}
BENCHMARK(BM_FrameLoop1000Objects)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace vesk
