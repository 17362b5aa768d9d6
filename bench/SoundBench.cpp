#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/GameTypes.h"
#include "platform/audio/AudioClip.h"
#include "platform/data/AssetDatabase.h"
#include "platform/data/FieldTraits.h"
#include "platform/engine/Engine.h"

namespace vesk {
namespace {

// Loading, and so synthesising, every shipped clip of assets/sounds once, as a first scene load
// that uses them all does; each load is from a fresh engine, whose making is not timed.
void BM_SynthesiseShippedClips(benchmark::State& state) {
    app::RegisterGameTypes();
    std::vector<std::string> clips;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(VESK_BENCH_ASSET_DIR) / "sounds"))
        if (entry.path().extension() == ".json") clips.push_back("sounds/" + entry.path().filename().string());
    const RecordType& type = *TypeRegistry::Get().Find<AudioClip>();
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        EngineDef def;
        def.assetRoot = VESK_BENCH_ASSET_DIR;
        auto engine = std::make_unique<Engine>(def);
        state.ResumeTiming();
        seconds = 0;
        for (const std::string& clip : clips)
            seconds += static_cast<const AudioClip*>(engine->Assets().LoadAsset(clip, type))->Length();
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["clips"] = static_cast<double>(clips.size());
    state.counters["sound_seconds"] = seconds;
}
BENCHMARK(BM_SynthesiseShippedClips)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace vesk
