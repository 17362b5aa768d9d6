/*
 * Measures the time of one mixer block with its voices playing and of one input poll with touches
 * and a pointer moving, and reports heap allocations beside the time. Each benchmark sets up its
 * objects first, reads the process-wide allocation count right before the loop, and divides the
 * growth by the passes it counted itself. Setup therefore stays out of the figure, while an
 * allocation on another thread during the loop would be included.
 */
#include <benchmark/benchmark.h>

#include <array>
#include <memory>

#include "bench/AllocationCounter.h"
#include "platform/audio/AudioMixer.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInputSource.h"

namespace vesk {
namespace {

// One 1/60 s block of 800 frames with every voice busy, at a pitch that interpolates.
void BM_MixFullVoicesOneFrame(benchmark::State& state) {
    AudioMixer mixer;
    ToneDescription tone;
    tone.duration = 1.0f;
    const auto buffer = AudioClip::Synthesise(tone);
    for (int i = 0; i < AudioMixer::kMaxVoices; ++i) mixer.Play({buffer, 1.1f, 0.5f, true});
    std::array<float, 800 * kAudioChannels> out{};
    const uint64_t before = bench::AllocationCount();
    int64_t blocks = 0;
    for (auto _ : state) {
        mixer.Mix(out.data(), 800);
        benchmark::DoNotOptimize(out.data());
        ++blocks;
    }
    state.counters["heap_allocs_per_block"] = blocks ? double(bench::AllocationCount() - before) / double(blocks) : 0.0;
    state.counters["voices"] = AudioMixer::kMaxVoices;
}
BENCHMARK(BM_MixFullVoicesOneFrame)->Unit(benchmark::kMicrosecond);

// A frame of input with three moving fingers and a held pointer.
void BM_InputFrameThreeFingers(benchmark::State& state) {
    EngineDef def;
    def.assetRoot = VESK_BENCH_ASSET_DIR;
    Engine engine(def);
    Input& input = engine.GetInput();
    ScriptedInputSource& script = input.Script();
    for (int f = 0; f < 3; ++f) script.BeginTouch(f, {100.0f * f, 100});
    script.PressPointer({0, 100});
    // This poll takes in the touch-downs and the press before the count is read, so the loop
    // measures moves alone.
    input.PollInput();
    float y = 100;
    const uint64_t before = bench::AllocationCount();
    int64_t frames = 0;
    for (auto _ : state) {
        // A new height on every pass gives each poll changed positions to work through.
        y += 1;
        for (int f = 0; f < 3; ++f) script.MoveTouch(f, {100.0f * f, y});
        script.MovePointer({0, y});
        input.PollInput();
        benchmark::DoNotOptimize(input.Touches().data());
        ++frames;
    }
    state.counters["heap_allocs_per_frame"] = frames ? double(bench::AllocationCount() - before) / double(frames) : 0.0;
}
BENCHMARK(BM_InputFrameThreeFingers);

} // namespace
} // namespace vesk
