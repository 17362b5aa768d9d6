// The soak bench: the shipped game played headless by the autoplay bot in one process, level
// after level through the whole loop, as `vesk-ride --headless --autoplay --levels N` plays it.
// The figures are the process's peak resident memory after 10, 100 and 1,000 levels (and so on
// by tens up to the levels asked for); a game that keeps nothing from one level to the next holds
// them flat. Run by hand: build/release/bench/vesk_soak_bench (1,000 levels take a while).

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "app/AutoplayBot.h"
#include "app/GameTypes.h"
#include "app/LevelLoop.h"
#include "platform/data/AssetDatabase.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/log/Log.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/ui/EventSystem.h"
#include "ride/RidePhysics.h"
#include "services/ApplicationStart.h"
#include "services/GameStateHistory.h"

namespace vesk {
namespace {

// A field of /proc/self/status in kB ("VmHWM", "VmRSS"), in MiB; 0 when it cannot be read.
double StatusMiB(std::string_view field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with(field) && line.size() > field.size() && line[field.size()] == ':')
            return std::stod(line.substr(field.size() + 1)) / 1024.0;
    }
    return 0.0;
}

// The game as the executable sets it up for a headless autoplay run, on a fresh save folder.
class HeadlessGame {
public:
    explicit HeadlessGame(int levels) {
        // Only warnings and errors reach the console: every level logs its progress and events.
        Log::SetConsoleEnabled(false);
        logSink_ = Log::AddSink([](LogLevel level, std::string_view message) {
            if (level >= LogLevel::Warning) std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
        });
        app::RegisterGameTypes();
        EngineDef def;
        def.assetRoot = VESK_BENCH_ASSET_DIR;
        engine_ = std::make_unique<Engine>(def);
        RidePhysics::Apply(engine_->AddModule<PhysicsModule>());
        engine_->AddModule<EventSystem>(&engine_->Scenes()).SetInput(&engine_->GetInput());
        GameStateHistory::Install(engine_->Services());
        engine_->SetStore(KeyValueStore::Open(dir_));
        engine_->Scenes().ReadBuildList();
        engine_->Assets().PreloadSettings();
        engine_->Scenes().LoadSceneNow(engine_->Scenes().BuildList().front());
        RunApplicationStart(engine_->ActiveScene());
        engine_->AddModule<app::AutoplayBot>(*engine_);
        loop_ = &engine_->AddModule<app::LevelLoop>(*engine_, levels, kLevelTimeLimit);
    }
    ~HeadlessGame() {
        engine_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
        Log::RemoveSink(logSink_);
        Log::SetConsoleEnabled(true);
    }
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    /// Runs frames until `levels` levels have ended (or the loop is done); false when one level ran
    /// longer than its time limit and a minute for the finish screens, where the executable gives up.
    bool PlayUntil(std::size_t levels) {
        const long limit = static_cast<long>((kLevelTimeLimit + 60.0f) / engine_->FrameTime());
        long frames = 0;
        std::size_t ended = loop_->Records().size();
        while (ended < levels && !loop_->Done()) {
            if (++frames > limit) return false;
            engine_->Frame(engine_->FrameTime());
            if (loop_->Records().size() != ended) {
                ended = loop_->Records().size();
                frames = 0;
            }
        }
        return true;
    }
    const app::LevelLoop& Loop() const { return *loop_; }

private:
    static constexpr float kLevelTimeLimit = 180.0f;
    const std::filesystem::path dir_ =
        std::filesystem::temp_directory_path() / ("vesk-soak-bench-" + std::to_string(::getpid()));
    std::unique_ptr<Engine> engine_;
    app::LevelLoop* loop_ = nullptr; // owned by the engine
    int logSink_ = 0;
};

// Arg: the levels to play. Counters: peak and current resident memory (MiB) after 10, 100, 1,000...
// levels, the levels that ended as timeouts and the levels played a second.
void BM_LevelSoak(benchmark::State& state) {
    const auto levels = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        HeadlessGame game(static_cast<int>(levels));
        for (std::size_t mark = 10; mark <= levels; mark *= 10) {
            if (!game.PlayUntil(mark)) {
                state.SkipWithError(("level " + std::to_string(game.Loop().Records().size() + 1) + " never ended").c_str());
                return;
            }
            state.counters["peak_rss_MiB@" + std::to_string(mark)] = StatusMiB("VmHWM");
            state.counters["rss_MiB@" + std::to_string(mark)] = StatusMiB("VmRSS");
        }
        if (!game.PlayUntil(levels)) {
            state.SkipWithError("the last level never ended");
            return;
        }
        int timeouts = 0;
        for (const app::LevelRecord& record : game.Loop().Records()) timeouts += record.result == "timeout";
        state.counters["timeouts"] = timeouts;
    }
    state.counters["levels_per_s"] = benchmark::Counter(static_cast<double>(levels), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LevelSoak)->Arg(1000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
} // namespace vesk
