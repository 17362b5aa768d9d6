/*
 * Times three parts of navigation on one obstacle course: a single path query from corner to
 * corner, a full bake of the mesh, and engine frames with 20 agents walking. Each bench makes its
 * own ground, whose constructor places the boxes and bakes them before any timing starts. The
 * query and agent benches also warm up first and then count heap allocations over their timed
 * loops.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/AllocationCounter.h"
#include "platform/engine/Engine.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/scene/Scene.h"

namespace vesk {
namespace {

constexpr float kHalf = 30.0f; // the ground is 60 × 60 m

// A 60 × 60 m ground with 36 pillars in a grid and four long walls between them, baked at the
// default cell size.
struct ObstacleGround {
    ObstacleGround() {
        EngineDef def;
        def.assetRoot = VESK_BENCH_ASSET_DIR;
        engine = std::make_unique<Engine>(def);
        engine->AddModule<PhysicsModule>();
        // The box is 1 m high and centred at y = -0.5, which puts its top at y = 0, the height
        // used for path ends and agents.
        Box({0, -0.5f, 0}, {2 * kHalf, 1, 2 * kHalf});
        // Pillar centres run from -20 to 20 in steps of 8 on both axes. With a height of 2 and a
        // centre at y = 1 they stand exactly on the ground.
        for (int i = 0; i < 6; ++i)
            for (int j = 0; j < 6; ++j) Box({-20.0f + 8.0f * i, 1, -20.0f + 8.0f * j}, {2, 2, 2});
        // Walls stand at x = -12, -4, 4 and 12, each 30 m long. Even ones cover z from -23 to 7
        // and odd ones z from -7 to 23, so the open ends alternate and a crossing path has to
        // weave.
        for (int w = 0; w < 4; ++w) Box({-12.0f + 8.0f * w, 1, w % 2 ? 8.0f : -8.0f}, {1, 2, 30});
        surface = scene().CreateObject("Navigation").AddComponent<NavMeshSurface>();
        // The surface is baked by the direct call below instead, because the path bench queries
        // the mesh without ever running a frame.
        surface->buildOnStart = false;
        surface->Build();
    }
    Scene& scene() { return engine->ActiveScene(); }
    void Box(const glm::vec3& at, const glm::vec3& size) {
        GameObject& o = scene().CreateObject("Block");
        o.GetTransform().SetPosition(at);
        o.AddComponent<BoxCollider>()->SetSize(size);
    }
    std::unique_ptr<Engine> engine;
    NavMeshSurface* surface = nullptr;
};

void BM_NavMeshPathAcrossObstacleGround(benchmark::State& state) {
    ObstacleGround ground;
    NavMesh::CalculatePathLength(ground.scene(), {-28, 0, -28}, {28, 0, 28}); // sizes the scratch
    const uint64_t before = bench::AllocationCount();
    int64_t queries = 0;
    double total = 0; // the lengths summed, so that the work is kept and checked
    for (auto _ : state) {
        // A query without a result adds -1, so failures pull path_m below the true length instead
        // of passing unseen.
        total += NavMesh::CalculatePathLength(ground.scene(), {-28, 0, -28}, {28, 0, 28}).value_or(-1);
        ++queries;
    }
    state.counters["heap_allocs_per_query"] = queries ? double(bench::AllocationCount() - before) / double(queries) : 0.0;
    state.counters["path_m"] = queries ? total / double(queries) : 0.0;
    state.counters["polygons"] = ground.surface->PolygonCount();
}
BENCHMARK(BM_NavMeshPathAcrossObstacleGround)->Unit(benchmark::kMicrosecond);

void BM_NavMeshBuildObstacleGround(benchmark::State& state) {
    ObstacleGround ground;
    // The constructor has already baked this surface once, so every timed call is a repeat bake of
    // the same boxes.
    for (auto _ : state) benchmark::DoNotOptimize(ground.surface->Build());
    state.counters["polygons"] = ground.surface->PolygonCount();
}
BENCHMARK(BM_NavMeshBuildObstacleGround)->Unit(benchmark::kMillisecond);

// A frame of 20 agents walking back and forth across the ground, each sent on again as it arrives.
void BM_NavMeshAgentFrame(benchmark::State& state) {
    constexpr int kAgents = 20;
    ObstacleGround ground;
    std::vector<NavMeshAgent*> agents;
    // Odd trips end at x = -27 and even ones at x = 27 with z mirrored, so the routes cross. Agent
    // 0 starts at (-27, 0, -25), the odd end, and first walks to (27, 0, 25).
    auto destination = [](int i, int trip) {
        const float z = -25.0f + 2.5f * static_cast<float>(i);
        return trip % 2 ? glm::vec3(-27, 0, z) : glm::vec3(27, 0, -z);
    };
    std::vector<int> trips(kAgents, 0);
    for (int i = 0; i < kAgents; ++i) {
        GameObject& o = ground.scene().CreateObject("Agent");
        o.GetTransform().SetPosition(destination(i, 1));
        agents.push_back(o.AddComponent<NavMeshAgent>());
    }
    ground.engine->Frame(1.0f / 60.0f);
    for (int i = 0; i < kAgents; ++i) agents[static_cast<size_t>(i)]->SetDestination(destination(i, 0));
    // These frames take the first path requests out of both the timing and the allocation count.
    for (int i = 0; i < 10; ++i) ground.engine->Frame(1.0f / 60.0f);
    const uint64_t before = bench::AllocationCount();
    int64_t frames = 0, sent = 0;
    for (auto _ : state) {
        ground.engine->Frame(1.0f / 60.0f);
        for (int i = 0; i < kAgents; ++i)
            if (!agents[static_cast<size_t>(i)]->HasPath()) {
                // Having no path is taken as having arrived. The count is raised before use, so
                // the first resend is trip 1, back to the starting side.
                agents[static_cast<size_t>(i)]->SetDestination(destination(i, ++trips[static_cast<size_t>(i)]));
                ++sent;
            }
        ++frames;
    }
    state.counters["heap_allocs_per_frame"] = frames ? double(bench::AllocationCount() - before) / double(frames) : 0.0;
    state.counters["agents"] = kAgents;
    state.counters["trips"] = static_cast<double>(sent);
}
BENCHMARK(BM_NavMeshAgentFrame)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace vesk
