/*
 * Times a physics step and a downward raycast on the same settled pile of 200 boxes over a bumpy
 * triangle mesh. The pile's constructor builds the mesh and boxes and steps the physics module
 * directly, without engine frames, until they have settled. Each bench makes its own pile, then
 * reads the allocation counter around its loop to report a figure per step or per cast.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench/AllocationCounter.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Scene.h"

namespace vesk {
namespace {

// In seconds, so the 300 settling steps make 6 s of simulated time.
constexpr float kStep = 0.02f;

// 200 boxes settled on a bumpy 40 × 40 m triangle mesh (3200 triangles).
struct BoxPile {
    BoxPile() {
        EngineDef def;
        def.assetRoot = VESK_BENCH_ASSET_DIR;
        engine = std::make_unique<Engine>(def);
        physics = &engine->AddModule<PhysicsModule>();
        Scene& scene = engine->ActiveScene();
        std::vector<glm::vec3> vertices;
        std::vector<int> indices;
        constexpr int n = 40;
        // Both loops include n, since 40 cells need 41 vertices a side. The grid is centred,
        // running from -20 to 20 on x and z.
        for (int z = 0; z <= n; ++z)
            for (int x = 0; x <= n; ++x)
                vertices.push_back({x - n / 2.0f, 0.3f * std::sin(x * 0.7f) * std::cos(z * 0.5f), z - n / 2.0f});
        for (int z = 0; z < n; ++z)
            for (int x = 0; x < n; ++x) {
                // A row holds n + 1 vertices, so a + n + 1 is the neighbour one row further in z.
                // Cell 0 gives triangles 0, 41, 1 and 1, 41, 42, both wound so that their normals
                // point up.
                const int a = z * (n + 1) + x;
                indices.insert(indices.end(), {a, a + n + 1, a + 1, a + 1, a + n + 1, a + n + 2});
            }
        scene.CreateObject("Track").AddComponent<MeshCollider>()->SetMesh(vertices, indices);
        for (int i = 0; i < 200; ++i) {
            GameObject& o = scene.CreateObject("Box");
            // The integer divisions give two layers of 5 rows by 20 boxes. Box 137 lands in column
            // 17, row 1, layer 1, at (10.5, 2.2, -2.5). The lower boxes start with their
            // undersides at 0.6, clear of the 0.3 m bumps.
            o.GetTransform().SetPosition({(i % 20) * 1.5f - 15.0f, 1.0f + (i / 100) * 1.2f, ((i / 20) % 5) * 1.5f - 4.0f});
            o.AddComponent<BoxCollider>()->SetSize({0.8f, 0.8f, 0.8f});
            o.AddComponent<Rigidbody>();
        }
        // Settle: contacts and buffers reach their steady size.
        for (int i = 0; i < 300; ++i) physics->PhysicsStep(kStep);
    }
    std::unique_ptr<Engine> engine;
    PhysicsModule* physics = nullptr; // owned by the engine
};

void BM_PhysicsStep200BoxesOnMesh(benchmark::State& state) {
    BoxPile pile;
    const uint64_t before = bench::AllocationCount();
    int64_t steps = 0;
    for (auto _ : state) {
        pile.physics->PhysicsStep(kStep);
        ++steps;
    }
    const uint64_t allocations = bench::AllocationCount() - before;
    state.counters["heap_allocs_per_step"] = steps ? double(allocations) / double(steps) : 0.0;
    state.counters["bodies"] = 200;
}
BENCHMARK(BM_PhysicsStep200BoxesOnMesh)->Unit(benchmark::kMicrosecond);

void BM_RaycastDownOntoThePile(benchmark::State& state) {
    BoxPile pile;
    const uint64_t before = bench::AllocationCount();
    int64_t casts = 0, hits = 0;
    RaycastHit hit;
    const Scene& scene = pile.engine->ActiveScene();
    for (auto _ : state) {
        // Steps through 37 columns from -18 to 18, 1 m apart, all within the mesh. The boxes were
        // placed from x = -15 to 13.5, so the outermost rays come down beyond them.
        const float x = static_cast<float>(casts % 37) - 18.0f;
        hits += Physics::Raycast(scene, {x, 10, 0.3f}, {0, -1, 0}, 20, LayerMask::Everything(), hit) ? 1 : 0;
        ++casts;
    }
    const uint64_t allocations = bench::AllocationCount() - before;
    state.counters["heap_allocs_per_cast"] = casts ? double(allocations) / double(casts) : 0.0;
    state.counters["hit_ratio"] = casts ? double(hits) / double(casts) : 0.0;
}
BENCHMARK(BM_RaycastDownOntoThePile)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace vesk
