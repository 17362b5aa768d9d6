/*
 * Checks how a sound preset player rolls a preset, clip, pitch and volume onto an audio source,
 * and when that source starts to sound. The fixture makes an engine, three short clips and a fixed
 * random seed; its tests build presets, put a player and a source on a new object, then call the
 * player or run frames and read the source. The source of the newest player is shared through the
 * fixture, so a test with two players must copy the pointer between the calls. The last test needs
 * no fixture and loads a preset from JSON files on disk.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "cameras/PlaySoundOnWin.h"
#include "cameras/SoundPreset.h"
#include "cameras/SoundPresetPlayer.h"
#include "core/CommonGameplayFacade.h"
#include "core/GameStateMachine.h"
#include "platform/audio/AudioMixer.h"
#include "platform/data/AssetDatabase.h"
#include "platform/scene/Scene.h"
#include "tests/support/LayerTypes.h"
#include "tests/support/TestSupport.h"
#include "utilities/VeskMath.h"

namespace vesk {
namespace {

// Code-made clips and presets; a player is set up on an inactive object and then switched on.
class SoundPresetTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::RegisterTypesThroughCameras();
        engine = test::MakeEngine();
        for (auto& clip : clips) {
            auto b = std::make_shared<SampleBuffer>();
            b->samples.assign(9600, 0.1f); // 0.1 s
            clip.sound.buffer = b;
        }
        // A fixed seed makes the random picks repeat from run to run; a test that needs other
        // sequences seeds again.
        VeskMath::Seed(7);
    }
    SoundPreset& Preset(glm::vec2 pitch, glm::vec2 volume, std::vector<AudioClip*> with) {
        // The vector holds the presets through pointers, so references handed out earlier stay
        // valid when a further preset makes it grow.
        auto& p = presets.emplace_back(std::make_unique<SoundPreset>());
        p->pitch = pitch;
        p->volume = volume;
        for (AudioClip* c : with) p->clips.emplace_back(c);
        return *p;
    }
    SoundPresetPlayer& Player(std::vector<SoundPreset*> list, bool playOnAwake = false) {
        GameObject& go = engine->ActiveScene().CreateObject("Sound");
        // The object is off while its parts are added, so the play-on-awake flag and the preset
        // list are in place before the components wake.
        go.SetActive(false);
        source = go.AddComponent<AudioSource>();
        source->playOnAwake = playOnAwake;
        SoundPresetPlayer& player = *go.AddComponent<SoundPresetPlayer>();
        for (SoundPreset* p : list) player.soundPresets.emplace_back(p);
        go.SetActive(true);
        return player;
    }

    std::unique_ptr<Engine> engine;
    std::array<AudioClip, 3> clips;
    std::vector<std::unique_ptr<SoundPreset>> presets;
    AudioSource* source = nullptr;
};

TEST_F(SoundPresetTest, ReinitDrawsPresetClipPitchAndVolumeInThatOrder) {
    // The pitch and volume ranges of the two presets do not overlap, so a value taken from the
    // wrong preset cannot match.
    SoundPreset& low = Preset({0.5f, 0.9f}, {0.2f, 0.4f}, {&clips[0], &clips[1]});
    SoundPreset& high = Preset({1.2f, 1.5f}, {0.6f, 1.0f}, {&clips[1], &clips[2]});
    SoundPresetPlayer& player = Player({&low, &high});
    for (int seed : {1, 2, 3, 40, 500}) {
        // The test makes the four draws itself, then reseeds and lets Reinit make them. They all
        // come from one random sequence, so drawing volume before pitch, say, would swap the
        // numbers behind them and fail the exact comparison.
        VeskMath::Seed(seed);
        const SoundPreset& p = *presets[static_cast<size_t>(VeskMath::Random(0, 1))];
        const AudioClip* clip = p.clips[static_cast<size_t>(VeskMath::Random(0, 1))].Get();
        const float pitch = VeskMath::RandomFloat(p.pitch);
        const float volume = VeskMath::RandomFloat(p.volume);
        VeskMath::Seed(seed);
        player.Reinit();
        EXPECT_EQ(source->clip.Get(), clip) << "seed " << seed;
        EXPECT_EQ(source->pitch, pitch) << "seed " << seed;
        EXPECT_EQ(source->volume, volume) << "seed " << seed;
        EXPECT_FALSE(source->IsPlaying()) << "Reinit does not play";
    }
}

TEST_F(SoundPresetTest, FixedRangesGiveFixedPitchAndVolumeWithARandomClip) {
    // Ranges with equal ends leave only the clip to chance.
    SoundPreset& p = Preset({1, 1}, {0.5f, 0.5f}, {&clips[0], &clips[1], &clips[2]});
    SoundPresetPlayer& player = Player({&p});
    std::set<const AudioClip*> picked;
    for (int i = 0; i < 40; ++i) {
        player.Play();
        EXPECT_TRUE(source->IsPlaying());
        EXPECT_EQ(source->pitch, 1.0f);
        EXPECT_EQ(source->volume, 0.5f);
        picked.insert(source->clip.Get());
    }
    // Forty even draws miss one of three clips with a chance of about 3 * (2/3)^40, below one in a
    // million, and the seed from SetUp keeps the outcome the same on each run.
    EXPECT_EQ(picked.size(), 3u);
}

TEST_F(SoundPresetTest, PresetWithoutClipsLeavesTheSourceAsItWas) {
    SoundPreset& empty = Preset({2, 3}, {0.1f, 0.2f}, {});
    SoundPresetPlayer& player = Player({&empty});
    // Both numbers lie outside the preset's ranges, so a pitch or volume applied without a clip
    // would show.
    source->clip = &clips[2];
    source->pitch = 1.25f;
    source->volume = 0.75f;
    player.Play();
    EXPECT_EQ(source->clip.Get(), &clips[2]);
    EXPECT_EQ(source->pitch, 1.25f);
    EXPECT_EQ(source->volume, 0.75f);
    EXPECT_TRUE(source->IsPlaying()) << "the previous clip plays";
}

TEST_F(SoundPresetTest, FirstFramePlaysOnlyWhenTheSourcePlaysOnAwake) {
    SoundPreset& p = Preset({1, 1}, {1, 1}, {&clips[0]});
    Player({&p}, false);
    // Kept before the next Player() call overwrites source.
    AudioSource* quiet = source;
    Player({&p}, true);
    AudioSource* loud = source;
    EXPECT_FALSE(loud->IsPlaying()) << "no clip yet when it was switched on";
    engine->RunFrames(1);
    EXPECT_EQ(quiet->clip.Get(), &clips[0]) << "rolled before the first frame";
    EXPECT_FALSE(quiet->IsPlaying());
    EXPECT_TRUE(loud->IsPlaying());
}

TEST_F(SoundPresetTest, MissingPresetsOrSourceAreErrors) {
    SoundPresetPlayer& none = Player({});
    try {
        none.Reinit();
        ADD_FAILURE() << "an empty list was accepted";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "You trying to get random element from null or empty list!");
    }
    SoundPreset& p = Preset({1, 1}, {1, 1}, {&clips[0]});
    GameObject& bare = engine->ActiveScene().CreateObject("Bare");
    auto* player = bare.AddComponent<SoundPresetPlayer>();
    // The list is filled here, which leaves the absent AudioSource as the cause of the error.
    player->soundPresets.emplace_back(&p);
    EXPECT_THROW(player->Play(), Error);
}

TEST_F(SoundPresetTest, PlaySoundOnWinPlaysWhenTheRunStarts) {
    SoundPreset& p = Preset({1, 1}, {1, 1}, {&clips[1]});
    SoundPresetPlayer& player = Player({&p});
    player.GetGameObject().AddComponent<PlaySoundOnWin>();
    engine->RunFrames(1);
    EXPECT_FALSE(source->IsPlaying());
    // Despite its name, the component reacts to RunningState being pushed. The sound starts within
    // the push, with no further frame.
    CommonGameplayFacade::_stateMachine(engine->ActiveScene())->Push<RunningState>();
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(source->clip.Get(), &clips[1]);
}

TEST(SoundPresetFile, LoadsWithItsClips) {
    test::RegisterTypesThroughCameras();
    // The process id keeps test processes that run at the same time out of each other's folder.
    const auto root = std::filesystem::temp_directory_path() / ("vesk-preset-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "sounds");
    // The temporary stream closes at the end of its statement, so the text is on disk before the
    // engine reads it.
    std::ofstream(root / "sounds/Tick.json") << R"({"sound": {"wave": "square", "frequency": 2000, "duration": 0.02}})";
    std::ofstream(root / "sounds/Ticks.json")
        << R"({"clips": [{"asset": "sounds/Tick.json"}], "pitch": [0.9, 1.1], "volume": [0.4, 0.5]})";
    {
        // The inner block destroys the engine before the folder is removed.
        auto engine = test::MakeEngine(root.string());
        const auto* preset = dynamic_cast<SoundPreset*>(
            engine->Assets().LoadAsset("sounds/Ticks.json", *TypeRegistry::Get().Find<SoundPreset>()));
        ASSERT_NE(preset, nullptr);
        ASSERT_EQ(preset->clips.size(), 1u);
        // 0.02 s gives 960 frames at 48000 frames per second.
        EXPECT_EQ(preset->clips[0]->Frames(), 960);
        EXPECT_EQ(preset->pitch, glm::vec2(0.9f, 1.1f));
    }
    std::filesystem::remove_all(root);
}

} // namespace
} // namespace vesk
