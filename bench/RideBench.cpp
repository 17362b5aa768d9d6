// The game's frame against the same physics work done by hand on a bare Bullet world, side by
// side in one process: each frame the engine runs its whole frame (timed), then the bare world
// runs that frame's physics (timed), then takes on the state the engine reached (not timed; see
// bench/BareRide.h for what it does and leaves out). Both figures come from the same frames of
// the same ride, so their ratio shows what the engine's own layers cost over Bullet. Each
// repetition is one ride from a fresh start; the aggregates give the medians over repetitions.
//
// The time of a repetition is the game's mean frame; its counters:
//   game_us, bare_us      mean microseconds per frame of the engine and of the bare world
//   game_over_bare        the ratio of the two
//   heap_allocs_per_frame heap blocks per game frame (every malloc of the process, Bullet's included)
//   bt_allocs_per_frame   blocks of those through Bullet's allocator
//   allocating_frames     share of the game frames that allocate at all
//   bare_*_per_frame      the same for the bare world's frames
//   landings, take_offs   of every rider over the timed frames; limb_switches the ragdoll limbs
//                         turned kinematic or dynamic, rebuilds the objects added or removed
//   ccd_clamps            motions cut short by Bullet's continuous sweeps, in each world: with
//   bare_drift_mm         the mean and largest distance between a bare rider and the engine's
//                         after a frame, they show how closely the two worlds do the same work
//
// To profile one side alone: valgrind --tool=callgrind --toggle-collect='*TimedGameFrame*'
// (or '*TimedBareFrame*') build/release/bench/vesk_bench --benchmark_filter=BM_GameFrame

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <vector>

#include <LinearMath/btAlignedAllocator.h>

#include "bench/AllocationCounter.h"
#include "bench/BareRide.h"
#include "bench/HeadlessGame.h"
#include "core/GameState.h"
#include "core/GameStateMachine.h"
#include "platform/base/Object.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Scene.h"
#include "ride/Player.h"
#include "ride/Unit.h"

// Bullet's count of bodies whose motion a continuous sweep cut short (btDiscreteDynamicsWorld.cpp).
extern int gNumClampedCcdMotions;

namespace vesk {
namespace {

// Bullet allocates through its own allocator (malloc underneath); the heap count includes those
// blocks, and this counts them apart to show Bullet's share. Every Bullet allocation goes through
// this hook: the default aligned allocator takes its blocks from it.
std::atomic<uint64_t> g_bulletAllocations{0};
void* CountedBulletAlloc(size_t size) {
    g_bulletAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}
void BulletFree(void* p) { std::free(p); }
void CountBulletAllocations() {
    // malloc and free on both sides, so blocks from before the switch are freed alike.
    static const bool installed = (btAlignedAllocSetCustom(&CountedBulletAlloc, &BulletFree), true);
    (void)installed;
}

// The two timed parts, kept out of line (and out of tail position, so that they stay on the
// stack) so that a profiler or debugger can tell either apart.
[[gnu::noinline]] int TimedGameFrame(bench::HeadlessGame& game) {
    const int steps = game.Frame();
    benchmark::ClobberMemory();
    return steps;
}
[[gnu::noinline]] void TimedBareFrame(bench::BareRide& bare, int steps) {
    bare.Frame(steps);
    benchmark::ClobberMemory();
}

// Which frames of a ride are timed: from `warmupFrames` after the ride is under way (the player
// moving forward, and in a level scene the run state accepted) to the win, or `maxFrames` frames
// at most.
struct Stretch {
    const char* scene;
    bool level;
    int warmupFrames;
    int maxFrames;
};

struct Sample {
    double gameNs = 0, bareNs = 0;
    uint64_t heap = 0, bullet = 0, bareHeap = 0, bareBullet = 0;
    int steps = 0;
    int ccd = 0, bareCcd = 0;
};

// The scene's state machine is looked up, never made: the game's own lookup makes a missing one.
bool UnderWay(Scene& scene, bool level) {
    const GameStateMachine* machine = scene.FindObjectOfType<GameStateMachine>();
    if (level && !(machine && machine->Was<RunningState>())) return false;
    const Player* player = scene.FindObjectOfType<Player>();
    const Rigidbody* body = player ? player->unitBody() : nullptr;
    return body && body->Velocity().x > 1.0f;
}

bool Won(Scene& scene) {
    const GameStateMachine* machine = scene.FindObjectOfType<GameStateMachine>();
    return machine && machine->WasWin();
}

// Grounded flags of every rider, to count their landings and take-offs.
struct Touchdowns {
    std::vector<Ref<Unit>> units;
    std::vector<char> grounded;
    int64_t landings = 0, takeOffs = 0;

    explicit Touchdowns(Scene& scene) {
        for (Unit* u : scene.FindObjectsOfType<Unit>()) {
            units.emplace_back(u);
            grounded.push_back(u->isGrounded());
        }
    }
    void Update() {
        for (size_t i = 0; i < units.size(); ++i) {
            const Unit* u = units[i].Get();
            if (!u) continue;
            const bool now = u->isGrounded();
            landings += now && !grounded[i];
            takeOffs += !now && grounded[i];
            grounded[i] = now;
        }
    }
};

// One ride per repetition: the warm-up, then the stretch, frame by frame the game and the bare world.
void RideSideBySide(benchmark::State& state, const Stretch& stretch) {
    CountBulletAllocations();
    for (auto _ : state) {
        bench::HeadlessGame game(stretch.scene);
        Scene& scene = game.ActiveScene();
        int frames = 0;
        for (; frames < 60 * 60 && !UnderWay(scene, stretch.level); ++frames) game.Frame();
        if (!UnderWay(scene, stretch.level)) {
            state.SkipWithError("the ride never got under way");
            return;
        }
        for (int i = 0; i < stretch.warmupFrames; ++i) game.Frame();
        if (Won(scene)) {
            state.SkipWithError("the ride was won during the warm-up");
            return;
        }
        bench::BareRide bare(scene);
        Touchdowns touchdowns(scene);
        const bench::BareRideCounts start = bare.Counts();
        const PhysicsWorld* world = scene.Services().GetPhysics().FindWorld(scene);
        const uint64_t queryTests = world ? world->QueryNarrowPhaseTests() : 0;
        std::vector<Sample> samples;
        samples.reserve(static_cast<size_t>(stretch.maxFrames));
        while (static_cast<int>(samples.size()) < stretch.maxFrames) {
            Sample s;
            uint64_t heap = bench::AllocationCount();
            uint64_t bullet = g_bulletAllocations.load(std::memory_order_relaxed);
            int ccd = gNumClampedCcdMotions;
            auto t0 = std::chrono::steady_clock::now();
            s.steps = TimedGameFrame(game);
            auto t1 = std::chrono::steady_clock::now();
            s.heap = bench::AllocationCount() - heap;
            s.bullet = g_bulletAllocations.load(std::memory_order_relaxed) - bullet;
            s.gameNs = std::chrono::duration<double, std::nano>(t1 - t0).count();
            s.ccd = gNumClampedCcdMotions - ccd;
            // The win's frame opens windows and starts the celebration: no longer the ride.
            if (Won(scene)) break;
            touchdowns.Update();

            heap = bench::AllocationCount();
            bullet = g_bulletAllocations.load(std::memory_order_relaxed);
            ccd = gNumClampedCcdMotions;
            t0 = std::chrono::steady_clock::now();
            TimedBareFrame(bare, s.steps);
            t1 = std::chrono::steady_clock::now();
            s.bareHeap = bench::AllocationCount() - heap;
            s.bareBullet = g_bulletAllocations.load(std::memory_order_relaxed) - bullet;
            s.bareNs = std::chrono::duration<double, std::nano>(t1 - t0).count();
            s.bareCcd = gNumClampedCcdMotions - ccd;
            bare.Follow();
            samples.push_back(s);
        }
        if (samples.empty()) {
            state.SkipWithError("no frame was timed");
            return;
        }

        Sample sum;
        int64_t allocating = 0;
        for (const Sample& s : samples) {
            sum.gameNs += s.gameNs;
            sum.bareNs += s.bareNs;
            sum.heap += s.heap;
            sum.bullet += s.bullet;
            sum.bareHeap += s.bareHeap;
            sum.bareBullet += s.bareBullet;
            sum.steps += s.steps;
            sum.ccd += s.ccd;
            sum.bareCcd += s.bareCcd;
            allocating += s.heap > 0;
        }
        const double n = static_cast<double>(samples.size());
        const bench::BareRideCounts& end = bare.Counts();
        state.SetIterationTime(sum.gameNs * 1e-9 / n);
        state.counters["game_us"] = sum.gameNs * 1e-3 / n;
        state.counters["bare_us"] = sum.bareNs * 1e-3 / n;
        state.counters["game_over_bare"] = sum.bareNs > 0 ? sum.gameNs / sum.bareNs : 0.0;
        state.counters["heap_allocs_per_frame"] = static_cast<double>(sum.heap) / n;
        state.counters["bt_allocs_per_frame"] = static_cast<double>(sum.bullet) / n;
        state.counters["allocating_frames"] = static_cast<double>(allocating) / n;
        state.counters["bare_heap_allocs_per_frame"] = static_cast<double>(sum.bareHeap) / n;
        state.counters["bare_bt_allocs_per_frame"] = static_cast<double>(sum.bareBullet) / n;
        state.counters["frames"] = n;
        state.counters["steps_per_frame"] = static_cast<double>(sum.steps) / n;
        state.counters["rays_per_frame"] = static_cast<double>(end.rays - start.rays) / n;
        // Objects the game's queries tested past the broad phase.
        state.counters["query_tests_per_frame"] = world ? static_cast<double>(world->QueryNarrowPhaseTests() - queryTests) / n : 0.0;
        state.counters["ccd_clamps"] = sum.ccd;
        state.counters["bare_ccd_clamps"] = sum.bareCcd;
        state.counters["landings"] = static_cast<double>(touchdowns.landings);
        state.counters["take_offs"] = static_cast<double>(touchdowns.takeOffs);
        state.counters["limb_switches"] = static_cast<double>(end.switches - start.switches);
        state.counters["rebuilds"] = static_cast<double>(end.rebuilds - start.rebuilds);
        const int64_t drifts = end.drifts - start.drifts;
        state.counters["bare_drift_mm"] = drifts ? 1e3 * (end.drift - start.drift) / static_cast<double>(drifts) : 0.0;
        state.counters["bare_max_drift_mm"] = 1e3 * end.maxDrift;
        state.counters["riders"] = end.riders;
        state.counters["track_triangles"] = end.trackTriangles;
    }
}

// The shipped game scene with its first level built, as the app runs it headless under the
// bot: from three seconds into the run to the win.
void BM_GameFrame(benchmark::State& state) {
    try {
        RideSideBySide(state, {"Game_1", true, 180, 60 * 180});
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}
BENCHMARK(BM_GameFrame)->Iterations(1)->Repetitions(5)->UseManualTime()->Unit(benchmark::kMicrosecond)->DisplayAggregatesOnly(true);

// The ride test track (riders, track and finish, no interface): 1380 frames from two seconds
// after the start, well before the player reaches the finish (after about 1900 frames).
void BM_RideTestFrame(benchmark::State& state) {
    try {
        RideSideBySide(state, {"RideTest", false, 120, 1380});
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}
BENCHMARK(BM_RideTestFrame)->Iterations(1)->Repetitions(5)->UseManualTime()->Unit(benchmark::kMicrosecond)->DisplayAggregatesOnly(true);

} // namespace
} // namespace vesk
