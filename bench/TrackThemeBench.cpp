#include <benchmark/benchmark.h>

#include "app/GameTypes.h"
#include "platform/engine/Engine.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "ride/ProceduralTrack.h"

namespace vesk {
namespace {

// Waking the first level's track with its theme: the collider, the road, the ground and every
// piece of scenery, as a level load does (the goal is well under 50 ms).
void BM_DressMeadowTrack(benchmark::State& state) {
    app::RegisterGameTypes();
    EngineDef def;
    def.assetRoot = VESK_BENCH_ASSET_DIR;
    Engine engine(def);
    Scene& scene = engine.ActiveScene();
    int renderers = 0;
    for (auto _ : state) {
        GameObject& o = scene.CreateObject("Track");
        o.SetActive(false);
        auto* track = o.AddComponent<ProceduralTrack>();
        // The first level's track.
        track->_length = 2800;
        track->_thickness = 6;
        track->_descent = 0.16f;
        track->_hillHeight = 18;
        track->_hillLength = 150;
        track->_flatStart = 60;
        track->_theme.path = "settings/themes/Meadow.json";
        o.SetActive(true);
        renderers = static_cast<int>(o.GetComponentsInChildren<MeshRenderer>(true).size());
        state.PauseTiming();
        scene.DestroyImmediate(o);
        state.ResumeTiming();
    }
    state.counters["renderers"] = renderers;
}
BENCHMARK(BM_DressMeadowTrack)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace vesk
