#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/data/AssetDatabase.h"
#include "platform/data/LoadError.h"
#include "tests/support/TestSupport.h"

namespace vesk {
namespace {

float Peak(const SampleBuffer& b) {
    float peak = 0;
    for (float s : b.samples) peak = std::max(peak, std::abs(s));
    return peak;
}

// A 16-bit PCM WAV file of `samples` (mono) at `rate` frames per second.
void WriteWav(const std::filesystem::path& file, const std::vector<int16_t>& samples, int rate) {
    std::ofstream out(file, std::ios::binary);
    const auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
    out << "RIFF";
    u32(36 + bytes);
    out << "WAVEfmt ";
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate * 2));
    u16(2);
    u16(16);
    out << "data";
    u32(bytes);
    out.write(reinterpret_cast<const char*>(samples.data()), bytes);
}

TEST(ToneSynthesis, LengthAndPeakFollowTheDescription) {
    ToneDescription square;
    square.wave = Waveform::Square;
    square.frequency = 1000;
    square.duration = 0.15f;
    square.volume = 0.5f;
    square.attack = square.release = 0;
    const auto b = AudioClip::Synthesise(square);
    EXPECT_EQ(b->Frames(), 7200) << "0.15 s at 48 kHz";
    EXPECT_FLOAT_EQ(Peak(*b), 0.5f);
    EXPECT_FLOAT_EQ(b->samples[0], 0.5f);
    EXPECT_FLOAT_EQ(b->samples[2 * 24], -0.5f) << "second half of the first 1 ms cycle";
    EXPECT_EQ(b->samples[1], b->samples[0]) << "both channels carry the tone";

    ToneDescription sine; // 440 Hz, 0.2 s, 0.5, with fades
    sine.attack = 0.01f;
    sine.release = 0.05f;
    const auto s = AudioClip::Synthesise(sine);
    EXPECT_EQ(s->Frames(), 9600);
    EXPECT_NEAR(Peak(*s), 0.5f, 0.001f);
    EXPECT_EQ(s->samples.front(), 0.0f) << "fade-in starts silent";
    EXPECT_EQ(s->samples.back(), 0.0f) << "fade-out ends silent";
    float early = 0;
    for (int n = 0; n < 48; ++n) early = std::max(early, std::abs(s->samples[2 * n])); // first 1 ms of a 10 ms attack
    EXPECT_LT(early, 0.06f);

    ToneDescription noise;
    noise.wave = Waveform::Noise;
    noise.frequency = 4000;
    noise.attack = noise.release = 0;
    const auto n1 = AudioClip::Synthesise(noise);
    const auto n2 = AudioClip::Synthesise(noise);
    EXPECT_EQ(n1->samples, n2->samples) << "noise is the same every time";
    EXPECT_EQ(n1->samples[0 + 2 * 30], n1->samples[2 * 31]) << "each value is held for 12 frames at 4 kHz";
    EXPECT_GT(Peak(*n1), 0.3f);
    EXPECT_LE(Peak(*n1), 0.5f);

    ToneDescription bad;
    bad.frequency = -5;
    EXPECT_THROW(AudioClip::Synthesise(bad), Error);
}

// An asset folder with clip files written by each test.
class ClipFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = std::filesystem::temp_directory_path() /
               ("vesk-clip-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "sounds");
        engine = test::MakeEngine(root.string());
    }
    void TearDown() override {
        engine.reset();
        std::filesystem::remove_all(root);
    }
    void Write(const std::string& path, const std::string& text) { std::ofstream(root / path) << text; }
    AudioClip& Load(const std::string& path) {
        const RecordType* type = TypeRegistry::Get().Find<AudioClip>();
        return *dynamic_cast<AudioClip*>(engine->Assets().LoadAsset(path, *type));
    }

    std::filesystem::path root;
    std::unique_ptr<Engine> engine;
};

TEST_F(ClipFileTest, WavFileIsConvertedToTheMixerFormat) {
    WriteWav(root / "sounds/half.wav", std::vector<int16_t>(2400, 16384), 24000); // 0.1 s at +0.5
    Write("sounds/Half.json", R"({"sound": "sounds/half.wav"})");
    const AudioClip& clip = Load("sounds/Half.json");
    EXPECT_NEAR(clip.Length(), 0.1f, 0.002f);
    EXPECT_NEAR(clip.Frames(), 4800, 100);
    const SampleBuffer& b = *clip.Buffer();
    const size_t middle = static_cast<size_t>(b.Frames() / 2) * 2;
    EXPECT_NEAR(b.samples[middle], 0.5f, 0.01f);
    EXPECT_NEAR(b.samples[middle + 1], 0.5f, 0.01f) << "mono plays on both channels";
}

TEST_F(ClipFileTest, ToneDescriptionIsSynthesisedAtLoad) {
    Write("sounds/Beep.json",
          R"({"sound": {"wave": "square", "frequency": 880, "duration": 0.05, "volume": 0.25, "attack": 0, "release": 0}})");
    const AudioClip& clip = Load("sounds/Beep.json");
    EXPECT_EQ(clip.Frames(), 2400);
    EXPECT_FLOAT_EQ(Peak(*clip.Buffer()), 0.25f);
    Write("sounds/Quiet.json", "{}");
    EXPECT_EQ(Load("sounds/Quiet.json").Buffer(), nullptr);
}

TEST_F(ClipFileTest, BadSoundsAreLoadErrorsNamingTheValue) {
    std::ofstream(root / "sounds/junk.wav") << "RIFF but not really a wave file";
    struct Case {
        const char* json;
        const char* pointer;
        const char* problem;
    };
    const Case cases[] = {
        {R"({"sound": {"frequency": 0}})", "/sound/frequency", "frequency 0 Hz is outside (0, 24000]"},
        {R"({"sound": {"wave": "triangle"}})", "/sound/wave", "unknown wave \"triangle\""},
        {R"({"sound": {"wave": 3}})", "/sound/wave", "expected \"sine\""},
        {R"({"sound": {"pitch": 2}})", "/sound/pitch", "unknown tone key \"pitch\""},
        {R"({"sound": {"attack": -0.01}})", "/sound/attack", "attack -0.01 s is outside [0, 10]"},
        {R"({"sound": {"volume": 1.5}})", "/sound/volume", "volume 1.5 is outside [0, 1]"},
        {R"({"sound": {"duration": 60}})", "/sound/duration", "duration 60 s"},
        {R"({"sound": "sounds/missing.wav"})", "/sound", "no such WAV file \"sounds/missing.wav\""},
        {R"({"sound": "sounds/junk.wav"})", "/sound", "cannot read WAV file"},
        {R"({"sound": 5})", "/sound", "expected a WAV file path or a tone object"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string path = "sounds/Bad" + std::to_string(n++) + ".json";
        Write(path, c.json);
        try {
            Load(path);
            ADD_FAILURE() << c.json << " loaded";
        } catch (const LoadError& e) {
            EXPECT_EQ(e.File(), path);
            EXPECT_EQ(e.JsonPath(), c.pointer) << c.json;
            EXPECT_NE(e.Problem().find(c.problem), std::string::npos) << c.json << " -> " << e.Problem();
        }
    }
}

} // namespace
} // namespace vesk
