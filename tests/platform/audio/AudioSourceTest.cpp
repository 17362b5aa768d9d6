/*
 * Tests that AudioSource components start, change and end sounds in the engine's AudioMixer, and
 * that the mixer adds, clips, resamples and records them correctly. No audio device is used:
 * engine frames move the mixer forward, 800 mixer frames at a time, so durations can be counted
 * exactly in engine frames. Some tests also call Mix themselves to read the output, which moves
 * the playing sounds on by the frames they ask for. The last test drives a mixer of its own
 * without an engine.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <memory>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Error.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "tests/support/TestSupport.h"

namespace vesk {
namespace {

// A buffer with the same value on both channels, so any mixed sample shows directly which volumes
// were applied.
std::shared_ptr<const SampleBuffer> Constant(float value, int frames) {
    auto b = std::make_shared<SampleBuffer>();
    b->samples.assign(static_cast<size_t>(frames) * 2, value);
    return b;
}

// An engine on its silent device with code-made clips; frames are 1/60 s = 800 mixer frames.
class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = test::MakeEngine();
        tenth.sound.buffer = Constant(0.25f, 4800); // 0.1 s
    }
    AudioMixer& mixer() { return engine->GetAudio(); }
    /// A source on a new object, set up while the object is off, then switched on.
    AudioSource& Source(AudioClip& clip, float volume = 1, bool playOnAwake = false) {
        GameObject& go = engine->ActiveScene().CreateObject("Speaker");
        // The component must not become active before its clip and volume are set, because
        // playOnAwake starts the sound as the object is switched on.
        go.SetActive(false);
        AudioSource& s = *go.AddComponent<AudioSource>();
        s.clip = &clip;
        s.volume = volume;
        s.playOnAwake = playOnAwake;
        go.SetActive(true);
        return s;
    }
    // Frames until the source stops sounding (at most `limit`).
    int FramesUntilSilent(AudioSource& s, int limit = 100) {
        int frames = 0;
        // The limit ends the wait for a looping source, which then returns exactly `limit`.
        while (s.IsPlaying() && frames < limit) {
            engine->Frame(1.0f / 60);
            ++frames;
        }
        return frames;
    }

    std::unique_ptr<Engine> engine;
    AudioClip tenth;
};

TEST_F(AudioSourceTest, SilentDeviceEndsSoundsOnTimeAndPitchScalesTheLength) {
    EXPECT_FALSE(mixer().HasDevice());
    struct Case {
        float pitch;
        int frames;
    };
    // 4800 frames at 800 an engine frame last 6 frames at pitch 1. The clip is read pitch times as
    // fast, so pitch 3 needs 1600 mixer frames, which is 2 engine frames.
    for (const Case c : {Case{1.0f, 6}, Case{2.0f, 3}, Case{0.5f, 12}, Case{3.0f, 2}}) {
        AudioSource& s = Source(tenth);
        EXPECT_FALSE(s.IsPlaying());
        s.pitch = c.pitch;
        s.Play();
        EXPECT_TRUE(s.IsPlaying());
        EXPECT_EQ(FramesUntilSilent(s), c.frames) << "0.1 s at pitch " << c.pitch;
    }
}

TEST_F(AudioSourceTest, PlayOnAwakeLoopStopAndSwitchingOff) {
    AudioSource& looping = Source(tenth, 1, true);
    EXPECT_TRUE(looping.IsPlaying()) << "plays when switched on";
    looping.loop = true;
    // Runs a frame so that the loop flag, set after the sound began, reaches it well before its
    // sixth and last frame.
    engine->RunFrames(1);
    EXPECT_EQ(FramesUntilSilent(looping, 30), 30) << "a loop goes on past its end";
    looping.Stop();
    EXPECT_FALSE(looping.IsPlaying());

    looping.Play();
    looping.GetGameObject().SetActive(false);
    EXPECT_FALSE(looping.IsPlaying());
    // The source has playOnAwake set, so switching the object on again starts the sound anew
    // without a Play call.
    looping.GetGameObject().SetActive(true);
    EXPECT_TRUE(looping.IsPlaying());
    DestroyImmediate(looping.GetGameObject());
    // Destroying the object must also give its voice back to the mixer.
    EXPECT_EQ(mixer().PlayingCount(), 0);

    AudioClip silent;
    AudioSource& empty = Source(silent);
    test::LogCapture log;
    empty.Play();
    empty.Play();
    EXPECT_FALSE(empty.IsPlaying());
    EXPECT_EQ(log.Lines().size(), 1u) << "one warning for a clip without sound";
    empty.clip = nullptr;
    empty.Play();
    EXPECT_FALSE(empty.IsPlaying());
}

TEST_F(AudioSourceTest, SourcesAreMixedWithTheirVolumesAndClipped) {
    AudioSource& a = Source(tenth, 1.0f);
    AudioSource& b = Source(tenth, 0.5f);
    a.Play();
    b.Play();
    // 0.25 * 1 + 0.25 * 0.5 = 0.375. The array holds 16 stereo frames.
    std::array<float, 32> out{};
    mixer().Mix(out.data(), 16);
    for (float s : out) EXPECT_FLOAT_EQ(s, 0.375f);

    b.volume = 0.0f; // reaches the playing sound after the frame's updates
    engine->RunFrames(1);
    mixer().Mix(out.data(), 16);
    // Only the first source is left at full volume. Some 816 of its 4800 frames have been played,
    // so it is still sounding.
    EXPECT_FLOAT_EQ(out[0], 0.25f);

    AudioClip loud;
    loud.sound.buffer = Constant(0.8f, 4800);
    Source(loud).Play();
    Source(loud).Play();
    // The sum is now 0.25 + 0.8 + 0.8 = 1.85.
    mixer().Mix(out.data(), 16);
    EXPECT_FLOAT_EQ(out[0], 1.0f) << "the sum is clipped";
}

// What the silent device mixes is recorded frame by frame, and a recording written as a WAV file
// reads back as it was, to 16 bits.
TEST_F(AudioSourceTest, TheSilentDeviceRecordsWhatItMixes) {
    SampleBuffer recording;
    mixer().Record(&recording);
    engine->Frame(1.0f / 60);
    // Silence is recorded too, so the recording keeps time with the engine.
    EXPECT_EQ(recording.Frames(), 800);
    EXPECT_TRUE(std::all_of(recording.samples.begin(), recording.samples.end(), [](float v) { return v == 0.0f; }));
    Source(tenth, 0.5f).Play();
    engine->RunFrames(9); // the 0.1 s clip and 0.05 s of silence after it
    // Ends the recording, so the frame after it adds nothing: 800 + 9 * 800 = 8000.
    mixer().Record(nullptr);
    engine->Frame(1.0f / 60);
    ASSERT_EQ(recording.Frames(), 8000);
    // 0.25 * 0.5 is exact in binary, so samples can be counted by equality.
    EXPECT_EQ(std::count(recording.samples.begin(), recording.samples.end(), 0.125f), 2 * 4800);

    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("vesk-recording-" + std::to_string(::getpid()) + ".wav");
    AudioClip::SaveWav(file, recording);
    const auto back = AudioClip::LoadWav(file);
    // Removed before the checks, so a failing assertion does not leave the file behind.
    std::filesystem::remove(file);
    ASSERT_EQ(back->samples.size(), recording.samples.size());
    // The step is odd, so the samples compared alternate between left and right. The tolerance is
    // one 16-bit step.
    for (size_t i = 0; i < recording.samples.size(); i += 97) EXPECT_NEAR(back->samples[i], recording.samples[i], 1.0f / 32767);
    EXPECT_THROW(AudioClip::SaveWav("/nonexistent-folder/x.wav", recording), Error);
}

TEST(AudioMixer, PitchResamplesBetweenFramesAndTheOldestVoiceIsTakenOver) {
    AudioMixer mixer;
    auto ramp = std::make_shared<SampleBuffer>();
    // Left climbs by 0.1 a frame and right is its negative, so mixed-up channels would show.
    for (int i = 0; i < 8; ++i) ramp->samples.insert(ramp->samples.end(), {i * 0.1f, -i * 0.1f});
    const VoiceId slow = mixer.Play({ramp, 0.5f, 1.0f, false});
    std::array<float, 8> out{};
    mixer.Mix(out.data(), 4);
    // At half pitch, output frame f reads the ramp at f / 2, so frame 1 falls midway between 0 and
    // 0.1.
    const float expected[] = {0.0f, 0.05f, 0.1f, 0.15f};
    for (int f = 0; f < 4; ++f) {
        EXPECT_FLOAT_EQ(out[2 * f], expected[f]);
        EXPECT_FLOAT_EQ(out[2 * f + 1], -expected[f]);
    }
    // Frees the voice, so that the count below starts from none.
    mixer.Stop(slow);

    std::vector<VoiceId> ids;
    // Plays one sound more than there are voices. They loop, so a missing one was replaced and did
    // not simply end.
    for (int i = 0; i <= AudioMixer::kMaxVoices; ++i) ids.push_back(mixer.Play({ramp, 1.0f, 1.0f, true}));
    EXPECT_EQ(mixer.PlayingCount(), AudioMixer::kMaxVoices);
    EXPECT_FALSE(mixer.IsPlaying(ids.front())) << "the oldest gave way";
    EXPECT_TRUE(mixer.IsPlaying(ids.back()));
    // Play still returns an id for a null buffer, but one that is not playing.
    EXPECT_FALSE(mixer.IsPlaying(mixer.Play({nullptr, 1.0f, 1.0f, false}))) << "nothing to play";
}

} // namespace
} // namespace vesk
