// The soak bench: the shipped game played headless by the autoplay bot in one process, level
// after level through the whole loop, as `vesk-ride --headless --autoplay --levels N` plays it.
// The figures are the process's peak resident memory after 10, 100 and 1,000 levels (and so on
// by tens up to the levels asked for); a game that keeps nothing from one level to the next holds
// them flat. Run by hand: build/release/bench/vesk_soak_bench (1,000 levels take a while).

#include <benchmark/benchmark.h>

#include <cstddef>
#include <fstream>
#include <string>
#include <string_view>

#include "app/LevelLoop.h"
#include "bench/HeadlessGame.h"
#include "platform/engine/Engine.h"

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

// The game as the executable sets it up for a headless autoplay run, level after level.
class SoakGame {
public:
    explicit SoakGame(int levels) : game_(kFirstScene) {
        loop_ = &game_.GetEngine().AddModule<app::LevelLoop>(game_.GetEngine(), levels, kLevelTimeLimit);
    }

    /// Runs frames until `levels` levels have ended (or the loop is done); false when one level ran
    /// longer than its time limit and a minute for the finish screens, where the executable gives up.
    bool PlayUntil(std::size_t levels) {
        const long limit = static_cast<long>((kLevelTimeLimit + 60.0f) / game_.GetEngine().FrameTime());
        long frames = 0;
        std::size_t ended = loop_->Records().size();
        while (ended < levels && !loop_->Done()) {
            if (++frames > limit) return false;
            game_.Frame();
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
    static constexpr const char* kFirstScene = "Boot"; // the build list's first, as the executable starts
    bench::HeadlessGame game_;
    app::LevelLoop* loop_ = nullptr; // owned by the engine
};

// Arg: the levels to play. Counters: peak and current resident memory (MiB) after 10, 100, 1,000...
// levels, the levels that ended as timeouts and the levels played a second.
void BM_LevelSoak(benchmark::State& state) {
    const auto levels = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        SoakGame game(static_cast<int>(levels));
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
