/*
 * Tests how AudioClip makes sample buffers from tone descriptions and from WAV or JSON files. The
 * ToneSynthesis tests call Synthesise directly and measure the buffer with the peak and pitch
 * helpers below. The ClipFileTest tests write files into a temporary asset folder, load them
 * through the engine's asset database and check either the clip's buffer or the LoadError thrown.
 * Buffers are interleaved stereo at 48 kHz, so frame n has its left sample at index 2 * n and its
 * right one after it, and expected frame counts are seconds times 48000.
 */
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

// Largest magnitude over both channels, or 0 for an empty buffer. PeakOf below reads the left
// channel alone.
float Peak(const SampleBuffer& b) {
    float peak = 0;
    for (float s : b.samples) peak = std::max(peak, std::abs(s));
    return peak;
}

// Cycles per second of the left channel over frames [from, to), from its upward zero crossings.
double Pitch(const SampleBuffer& b, int from, int to) {
    int crossings = 0;
    // A crossing is a negative sample followed by one at or above zero, so a wave that lands
    // exactly on 0 is counted once. One crossing more or less over 4800 frames shifts the result
    // by 48000 / 4800 = 10 Hz, which is why the tests allow a margin. The range must not be empty,
    // since its length is the divisor.
    for (int n = from + 1; n < to; ++n) crossings += b.samples[2 * (n - 1)] < 0 && b.samples[2 * n] >= 0;
    return crossings * static_cast<double>(kAudioSampleRate) / (to - from);
}

// Left-channel peak over frames [from, to), used to look at one note or one stretch of layers by
// itself. The caller must keep `to` within the buffer.
float PeakOf(const SampleBuffer& b, int from, int to) {
    float peak = 0;
    for (int n = from; n < to; ++n) peak = std::max(peak, std::abs(b.samples[2 * n]));
    return peak;
}

// A 16-bit PCM WAV file of `samples` (mono) at `rate` frames per second.
void WriteWav(const std::filesystem::path& file, const std::vector<int16_t>& samples, int rate) {
    std::ofstream out(file, std::ios::binary);
    // These write the bytes in the host's order, which is the order WAV expects on a little-endian
    // machine.
    const auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
    out << "RIFF";
    // The RIFF size counts what follows this field: 4 bytes of "WAVE", 24 of the fmt chunk, 8 of
    // the data chunk's header, then the samples, so 36 + bytes.
    u32(36 + bytes);
    out << "WAVEfmt ";
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(static_cast<uint32_t>(rate));
    // Bytes per second: a mono 16-bit frame takes 2 bytes. The next two fields are the bytes per
    // frame and the bits per sample.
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
    // With the fades off, a square is at plus or minus its volume from the first sample, so the
    // checks below can expect exact levels.
    square.attack = square.release = 0;
    const auto b = AudioClip::Synthesise(square);
    EXPECT_EQ(b->Frames(), 7200) << "0.15 s at 48 kHz";
    EXPECT_FLOAT_EQ(Peak(*b), 0.5f);
    EXPECT_FLOAT_EQ(b->samples[0], 0.5f);
    // 1000 Hz at 48 kHz is 48 frames a cycle, so frame 24 is the first one of the negative half.
    EXPECT_FLOAT_EQ(b->samples[2 * 24], -0.5f) << "second half of the first 1 ms cycle";
    EXPECT_EQ(b->samples[1], b->samples[0]) << "both channels carry the tone";

    ToneDescription sine; // 440 Hz, 0.2 s, 0.5, with fades
    sine.attack = 0.01f;
    sine.release = 0.05f;
    const auto s = AudioClip::Synthesise(sine);
    EXPECT_EQ(s->Frames(), 9600);
    // 440 Hz does not divide 48 kHz evenly, so a sample may miss the crest of the sine slightly;
    // hence a tolerance instead of equality.
    EXPECT_NEAR(Peak(*s), 0.5f, 0.001f);
    EXPECT_EQ(s->samples.front(), 0.0f) << "fade-in starts silent";
    EXPECT_EQ(s->samples.back(), 0.0f) << "fade-out ends silent";
    float early = 0;
    for (int n = 0; n < 48; ++n) early = std::max(early, std::abs(s->samples[2 * n])); // first 1 ms of a 10 ms attack
    // After 1 ms of a 10 ms attack a straight fade has reached a tenth of the volume, 0.05, so
    // 0.06 leaves a little room while a tone without a fade would fail.
    EXPECT_LT(early, 0.06f);

    ToneDescription noise;
    noise.wave = Waveform::Noise;
    noise.frequency = 4000;
    noise.attack = noise.release = 0;
    // The same description is synthesised twice to show that no random state carries over from one
    // call to the next.
    const auto n1 = AudioClip::Synthesise(noise);
    const auto n2 = AudioClip::Synthesise(noise);
    EXPECT_EQ(n1->samples, n2->samples) << "noise is the same every time";
    // Frames 30 and 31 both lie in the third hold, frames 24 to 35.
    EXPECT_EQ(n1->samples[0 + 2 * 30], n1->samples[2 * 31]) << "each value is held for 12 frames at 4 kHz";
    // The default volume of 0.5 is the ceiling. The lower bound shows that the noise really uses
    // its range.
    EXPECT_GT(Peak(*n1), 0.3f);
    EXPECT_LE(Peak(*n1), 0.5f);

    ToneDescription bad;
    bad.frequency = -5;
    EXPECT_THROW(AudioClip::Synthesise(bad), Error);
}

TEST(ToneSynthesis, AGlideMovesThePitchEvenlyFromFrequencyToFrequencyEnd) {
    ToneDescription glide;
    glide.frequency = 200;
    glide.frequencyEnd = 800;
    glide.duration = 1;
    glide.attack = glide.release = 0;
    const auto b = AudioClip::Synthesise(glide);
    // The glide is even in octaves, so t seconds in the pitch is 200 * 4^t. A short window
    // measures roughly the pitch at its middle: frames 0 to 4800 are centred on 0.05 s, giving 200
    // * 2^0.1, about 214 Hz.
    EXPECT_EQ(b->Frames(), 48000);
    // Two octaves in a second: 200 Hz at the start, 400 Hz half-way, 800 Hz at the end.
    EXPECT_NEAR(Pitch(*b, 0, 4800), 200 * std::pow(2.0, 0.1), 15);
    // This window is centred on 0.5 s. A glide even in Hz would be at 500 there, far outside the
    // tolerance, so this line tells the two kinds apart.
    EXPECT_NEAR(Pitch(*b, 21600, 26400), 400, 20);
    // Centred on 0.95 s, a twentieth of a second before the end: 800 / 2^0.1 is about 746 Hz.
    EXPECT_NEAR(Pitch(*b, 43200, 48000), 800 / std::pow(2.0, 0.1), 30);
    glide.frequencyEnd = 200; // the same as the start: a steady tone
    ToneDescription steady = glide;
    // A frequencyEnd of 0 means no glide, so it must give sample for sample what an end equal to
    // the start gives.
    steady.frequencyEnd = 0;
    EXPECT_EQ(AudioClip::Synthesise(glide)->samples, AudioClip::Synthesise(steady)->samples);

    ToneDescription saw;
    saw.wave = Waveform::Saw;
    saw.frequency = 100; // 480 frames a cycle
    saw.volume = 1;
    saw.attack = saw.release = 0;
    const auto s = AudioClip::Synthesise(saw);
    // The ramp is -1 + 2 * n / 480 at frame n: -1 at frame 0, 0 at frame 240 and about 0.996 at
    // frame 479, just before it falls back.
    EXPECT_FLOAT_EQ(s->samples[0], -1.0f);
    EXPECT_NEAR(s->samples[2 * 240], 0.0f, 1e-5f) << "half a cycle up the ramp";
    EXPECT_NEAR(s->samples[2 * 479], 1.0f, 0.01f);
}

TEST(ToneSynthesis, NotesFollowOneAnotherAndLayersAddUp) {
    ToneDescription melody;
    melody.wave = Waveform::Square;
    melody.volume = 0.3f;
    melody.attack = melody.release = 0;
    // Both are copied before melody gets its notes, so they take its wave and fades but have no
    // parts of their own.
    ToneDescription first = melody, second = melody;
    first.frequency = 500;
    first.duration = 0.05f;
    second.frequency = 1000;
    second.duration = 0.1f;
    second.volume = 0.6f;
    melody.notes = {first, second};
    EXPECT_FLOAT_EQ(melody.Length(), 0.15f);
    const auto m = AudioClip::Synthesise(melody);
    // Stops the test here if the length is wrong, because the checks below index frames up to
    // 7200.
    ASSERT_EQ(m->Frames(), 7200);
    EXPECT_NEAR(Pitch(*m, 0, 2400), 500, 25);
    EXPECT_FLOAT_EQ(PeakOf(*m, 0, 2400), 0.3f);
    EXPECT_NEAR(Pitch(*m, 2400, 7200), 1000, 25);
    // The note's own 0.6 is used as it is; the melody's 0.3 does not scale it.
    EXPECT_FLOAT_EQ(PeakOf(*m, 2400, 7200), 0.6f);

    // Two squares in step: their volumes add while both sound, and the sum is clipped at 1.
    ToneDescription chord;
    ToneDescription low = melody, high = melody;
    // The copies of melody carry its notes, which must go for these to be plain tones. Neither
    // sets a frequency, so both use the same default and stay in step.
    low.notes = high.notes = {};
    low.duration = 0.1f;
    high.duration = 0.2f;
    high.volume = 0.5f;
    chord.layers = {low, high};
    EXPECT_FLOAT_EQ(chord.Length(), 0.2f);
    const auto c = AudioClip::Synthesise(chord);
    ASSERT_EQ(c->Frames(), 9600);
    // 0.3 + 0.5 while both layers sound, which is the first 0.1 s or 4800 frames.
    EXPECT_FLOAT_EQ(PeakOf(*c, 0, 4800), 0.8f);
    EXPECT_FLOAT_EQ(PeakOf(*c, 4800, 9600), 0.5f) << "the shorter layer has ended";
    chord.layers[0].volume = 0.9f;
    // 0.9 + 0.5 would be 1.4, so the clip level shows.
    EXPECT_FLOAT_EQ(PeakOf(*AudioClip::Synthesise(chord), 0, 4800), 1.0f);

    // chord already has layers, and a tone with both layers and notes is refused.
    ToneDescription both = chord;
    both.notes = {first};
    EXPECT_THROW(AudioClip::Synthesise(both), Error);
    ToneDescription badPart = melody;
    badPart.notes[1].frequency = 0;
    try {
        AudioClip::Synthesise(badPart);
        ADD_FAILURE() << "a note at 0 Hz was made";
    } catch (const Error& e) {
        // The message must lead to the faulty part by its zero-based index: the second note is
        // notes/1.
        EXPECT_NE(std::string(e.what()).find("notes/1/frequency"), std::string::npos) << e.what();
    }
}

// An asset folder with clip files written by each test.
class ClipFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep tests that run at the same time in separate
        // folders.
        root = std::filesystem::temp_directory_path() /
               ("vesk-clip-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run with the same process id and test name may have left behind.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "sounds");
        engine = test::MakeEngine(root.string());
    }
    void TearDown() override {
        // The engine goes first, so that it is not still running on the folder when that is
        // deleted.
        engine.reset();
        std::filesystem::remove_all(root);
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // Load that follows.
    void Write(const std::string& path, const std::string& text) { std::ofstream(root / path) << text; }
    // Loads by a path relative to the asset root. A failed load comes out as a LoadError, which
    // BadSoundsAreLoadErrorsNamingTheValue relies on.
    AudioClip& Load(const std::string& path) {
        const RecordType* type = TypeRegistry::Get().Find<AudioClip>();
        return *dynamic_cast<AudioClip*>(engine->Assets().LoadAsset(path, *type));
    }

    std::filesystem::path root;
    std::unique_ptr<Engine> engine;
};

TEST_F(ClipFileTest, WavFileIsConvertedToTheMixerFormat) {
    // 16384 / 32768 is 0.5. The 2400 frames at 24 kHz become about 4800 at the mixer's 48 kHz.
    WriteWav(root / "sounds/half.wav", std::vector<int16_t>(2400, 16384), 24000); // 0.1 s at +0.5
    // The WAV path counts from the asset root, not from the folder of the JSON file.
    Write("sounds/Half.json", R"({"sound": "sounds/half.wav"})");
    const AudioClip& clip = Load("sounds/Half.json");
    EXPECT_NEAR(clip.Length(), 0.1f, 0.002f);
    EXPECT_NEAR(clip.Frames(), 4800, 100);
    const SampleBuffer& b = *clip.Buffer();
    // Halving and doubling again gives an even index, so this is a left sample. It lies far from
    // the ends, where resampling is least exact.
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
    // A clip file without a sound is valid: it loads and has a null buffer.
    Write("sounds/Quiet.json", "{}");
    EXPECT_EQ(Load("sounds/Quiet.json").Buffer(), nullptr);
}

TEST_F(ClipFileTest, NotesAndLayersTakeTheirParentsKeysAsDefaults) {
    // The first note takes all but its frequency from the parent. The third has no keys but its
    // layers, so the parent's values pass through it to them: its first layer is a square at 0.25
    // for 0.05 s.
    Write("sounds/Jingle.json", R"({"sound": {"wave": "square", "volume": 0.25, "duration": 0.05, "attack": 0, "release": 0,
        "notes": [ {"frequency": 600}, {"frequency": 1200, "duration": 0.1, "volume": 0.5},
                   {"layers": [ {"frequency": 300}, {"wave": "noise", "frequency": 4000, "volume": 0.1, "duration": 0.02} ]} ]}})");
    const SampleBuffer& b = *Load("sounds/Jingle.json").Buffer();
    ASSERT_EQ(b.Frames(), 2400 + 4800 + 2400);
    EXPECT_NEAR(Pitch(b, 0, 2400), 600, 25);
    EXPECT_FLOAT_EQ(PeakOf(b, 0, 2400), 0.25f) << "the parent's volume";
    EXPECT_NEAR(Pitch(b, 2400, 7200), 1200, 25);
    EXPECT_FLOAT_EQ(PeakOf(b, 2400, 7200), 0.5f);
    // The noise layer lasts 0.02 s, 960 frames, so it ends at frame 7200 + 960 = 8160.
    EXPECT_GT(PeakOf(b, 7200, 8160), 0.25f) << "the noise layer adds to the square";
    EXPECT_FLOAT_EQ(PeakOf(b, 8160, 9600), 0.25f) << "the noise layer is over";
}

TEST_F(ClipFileTest, BadSoundsAreLoadErrorsNamingTheValue) {
    // The file exists and starts like a WAV, so the error has to come from reading it and not from
    // a missing file.
    std::ofstream(root / "sounds/junk.wav") << "RIFF but not really a wave file";
    struct Case {
        const char* json;
        const char* pointer;
        const char* problem;
    };
    // The pointer must match exactly, while the problem need only occur in the message. Some
    // limits apply to the whole: three notes that inherit 4 s are each allowed but last 12 s
    // together. A parent's bad frequency is reported even when its notes set their own.
    const Case cases[] = {
        {R"({"sound": {"frequency": 0}})", "/sound/frequency", "frequency 0 Hz is outside (0, 24000]"},
        {R"({"sound": {"wave": "triangle"}})", "/sound/wave", "unknown wave \"triangle\""},
        {R"({"sound": {"frequencyEnd": -3}})", "/sound/frequencyEnd", "frequencyEnd -3 Hz is neither 0 nor in (0, 24000]"},
        {R"({"sound": {"notes": []}})", "/sound/notes", "expected a non-empty array of tone objects"},
        {R"({"sound": {"layers": {"frequency": 3}}})", "/sound/layers", "expected a non-empty array of tone objects"},
        {R"({"sound": {"notes": [{}, 7]}})", "/sound/notes/1", "expected a tone object"},
        {R"({"sound": {"notes": [{}], "layers": [{}]}})", "/sound/layers", "notes or layers, not both"},
        {R"({"sound": {"notes": [{}, {"layers": [{"volume": 2}]}]}})", "/sound/notes/1/layers/0/volume",
         "volume 2 is outside [0, 1]"},
        {R"({"sound": {"frequency": 0, "notes": [{"frequency": 100}]}})", "/sound/frequency", "frequency 0 Hz"},
        {R"({"sound": {"duration": 4, "notes": [{}, {}, {}]}})", "/sound/notes", "the sound lasts 12 s, over 10"},
        {R"({"sound": {"wave": 3}})", "/sound/wave", "expected \"sine\""},
        {R"({"sound": {"pitch": 2}})", "/sound/pitch", "unknown tone key \"pitch\""},
        {R"({"sound": {"attack": -0.01}})", "/sound/attack", "attack -0.01 s is outside [0, 10]"},
        {R"({"sound": {"volume": 1.5}})", "/sound/volume", "volume 1.5 is outside [0, 1]"},
        {R"({"sound": {"duration": 60}})", "/sound/duration", "duration 60 s"},
        {R"({"sound": "sounds/missing.wav"})", "/sound", "no such WAV file \"sounds/missing.wav\""},
        {R"({"sound": "sounds/junk.wav"})", "/sound", "cannot read WAV file"},
        {R"({"sound": 5})", "/sound", "expected a WAV file path or a tone object"},
    };
    std::string deep = R"({"frequency": 100})";
    // Nine wrappings put one more "notes" inside eight levels of parts, and the error points at
    // that ninth key.
    for (int i = 0; i < 9; ++i) deep = R"({"notes": [)" + deep + "]}";
    deep = R"({"sound": )" + deep + "}";
    // Holds a pointer into deep, so deep must stay alive and unchanged until the loop below is
    // done.
    const Case nested{deep.c_str(), "/sound/notes/0/notes/0/notes/0/notes/0/notes/0/notes/0/notes/0/notes/0/notes",
                      "parts are nested more than 8 deep"};
    int n = 0;
    std::vector<Case> all(std::begin(cases), std::end(cases));
    all.push_back(nested);
    for (const Case& c : all) {
        // A new name for each case, so that no case can be answered with an asset loaded earlier.
        const std::string path = "sounds/Bad" + std::to_string(n++) + ".json";
        Write(path, c.json);
        try {
            Load(path);
            // Reached when the load did not throw. It records a failure without leaving the loop,
            // so the other cases still run.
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
