#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/AutoplayBot.h"
#include "app/LevelLoop.h"
#include "cameras/RideSounds.h"
#include "core/CommonGameplayFacade.h"
#include "core/GameStateMachine.h"
#include "gameplay/Coin.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/SceneManager.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Scene.h"
#include "platform/ui/EventSystem.h"
#include "ride/EngineSound.h"
#include "ride/Player.h"
#include "ride/SpeedChanger.h"
#include "services/ApplicationStart.h"
#include "tests/app/GameEngine.h"
#include "tests/support/TestSupport.h"

namespace vesk {
namespace {

// Pearson correlation of the pairs' first and second values.
double Correlation(const std::vector<std::pair<double, double>>& pairs) {
    double mx = 0, my = 0;
    for (const auto& [x, y] : pairs) {
        mx += x;
        my += y;
    }
    mx /= static_cast<double>(pairs.size());
    my /= static_cast<double>(pairs.size());
    double sxy = 0, sxx = 0, syy = 0;
    for (const auto& [x, y] : pairs) {
        sxy += (x - mx) * (y - my);
        sxx += (x - mx) * (x - mx);
        syy += (y - my) * (y - my);
    }
    return sxx > 0 && syy > 0 ? sxy / std::sqrt(sxx * syy) : 0.0;
}

AudioSource& SourceOf(const SoundPresetPlayer* player) {
    AudioSource* source = player ? player->GetGameObject().GetComponent<AudioSource>() : nullptr;
    if (!source) throw std::runtime_error("a ride sound has no AudioSource");
    return *source;
}

// What the first level of the shipped game sounded like, heard frame by frame and mixed.
struct Hearing {
    int framesBeforeStart = 0;
    int voicesBeforeStart = 0;         // the most sounds playing at once before the run started
    size_t mixedBeforeStart = 0;       // samples the silent device mixed before the run started
    int landingsSure = 0;              // landings after more than the air time needed, by a frame
    int landingsPossible = 0;          // landings after at least that air time less a frame
    int coinsPicked = 0;
    int goodGates = 0, badGates = 0;   // gates the player ran through
    int nitroLightings = 0;            // frames on which nitro was burning and had not been the frame before
    int nitroStarts = 0;               // raises of the player's OnStartNitro
    std::vector<std::pair<double, double>> speedAndPitch, speedAndVolume; // while running
    double engineAfterWin = -1;        // seconds after the win the hum was last heard, -1: never
    bool engineRan = false;
    bool won = false;
    int landingPlays = 0, coinPlays = 0, goodGatePlays = 0, badGatePlays = 0, nitroPlays = 0, winPlays = 0;
    SampleBuffer mix;
};

// The shipped game as the executable runs it headless, with the bot's finger, for one level.
class RideSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = test::MakeGameEngine(dir);
        engine->AddModule<EventSystem>(&engine->Scenes()).SetInput(&engine->GetInput());
        engine->Scenes().ReadBuildList();
        engine->Assets().PreloadSettings();
        engine->GetAudio().Record(&h.mix);
        engine->Scenes().LoadSceneNow(engine->Scenes().BuildList().front());
        RunApplicationStart(engine->ActiveScene());
    }
    void TearDown() override {
        engine.reset();
        std::filesystem::remove_all(dir);
    }

    void Listen() {
        app::LevelLoop& loop = engine->AddModule<app::LevelLoop>(*engine, 1, 180.0f);
        std::uint64_t serial = 0;
        Player* player = nullptr;
        RideSounds* sounds = nullptr;
        EngineSound* hum = nullptr;
        struct Gate {
            Ref<SpeedChanger> ref;
            int value;
            bool live;
        };
        std::vector<std::pair<bool, Ref<Coin>>> coins; // still there, the coin
        std::vector<Gate> gates;
        bool wasGrounded = true, wasLit = false;
        float airTime = 0;
        double winAt = -1;
        for (int frame = 0; frame < 60 * 200 && !loop.Done(); ++frame) {
            // The finger comes after a second, so that the level first waits at its overlay.
            if (frame == 60) engine->AddModule<app::AutoplayBot>(*engine);
            engine->Frame(engine->FrameTime());
            Scene& scene = engine->ActiveScene();
            GameStateMachine* machine = CommonGameplayFacade::_stateMachine(engine->ActiveScene());
            if (!machine) continue; // the boot scene
            if (serial == 0) {
                serial = scene.Serial();
                player = scene.FindObjectOfType<Player>();
                sounds = scene.FindObjectOfType<RideSounds>();
                hum = scene.FindObjectOfType<EngineSound>();
                if (!player || !sounds || !hum) return;
                for (Coin* coin : scene.FindObjectsOfType<Coin>()) coins.emplace_back(true, coin);
                for (SpeedChanger* gate : scene.FindObjectsOfType<SpeedChanger>()) gates.push_back({gate, gate->_nitroChange, true});
                player->OnStartNitro.Subscribe([this] { ++h.nitroStarts; });
            }
            if (scene.Serial() != serial) break; // the next level is built: this one is over
            const float dt = engine->GetTime().DeltaTime();
            if (!machine->Was<RunningState>()) {
                ++h.framesBeforeStart;
                h.voicesBeforeStart = std::max(h.voicesBeforeStart, engine->GetAudio().PlayingCount());
                h.mixedBeforeStart = h.mix.samples.size();
                wasGrounded = player->isGrounded();
                continue;
            }
            const bool grounded = player->isGrounded();
            if (!grounded) airTime += dt;
            if (grounded && !wasGrounded) {
                h.landingsSure += airTime > sounds->_minAirTime + dt;
                h.landingsPossible += airTime >= sounds->_minAirTime - dt;
                airTime = 0;
            }
            wasGrounded = grounded;
            h.nitroLightings += player->_isNitroActive && !wasLit;
            wasLit = player->_isNitroActive;
            const bool humming = SourceOfHum(*hum).IsPlaying();
            if (!machine->WasWin()) {
                h.engineRan = h.engineRan || humming;
                const double speed = glm::length(player->unitBody()->Velocity());
                h.speedAndPitch.emplace_back(speed, hum->Pitch());
                h.speedAndVolume.emplace_back(speed, hum->Volume());
            } else {
                const double now = engine->GetTime().RealTime();
                if (winAt < 0) winAt = now;
                if (humming) h.engineAfterWin = now - winAt;
                h.won = true;
            }
            // A coin or a gate goes only when the player uses it.
            for (auto& coin : coins)
                if (coin.first && !coin.second) {
                    ++h.coinsPicked;
                    coin.first = false;
                }
            for (auto& gate : gates)
                if (gate.live && !gate.ref) {
                    ++(gate.value < 0 ? h.badGates : h.goodGates);
                    gate.live = false;
                }
            h.landingPlays = SourceOf(sounds->_landing.Get()).Plays();
            h.coinPlays = SourceOf(sounds->_pickup.Get()).Plays();
            h.goodGatePlays = SourceOf(sounds->_goodGate.Get()).Plays();
            h.badGatePlays = SourceOf(sounds->_badGate.Get()).Plays();
            h.nitroPlays = SourceOf(sounds->_nitro.Get()).Plays();
            h.winPlays = SourceOf(sounds->_win.Get()).Plays();
        }
    }

    static AudioSource& SourceOfHum(const EngineSound& hum) {
        AudioSource* source = hum._source.Get();
        if (!source) throw std::runtime_error("the hum has no AudioSource");
        return *source;
    }

    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("vesk-ride-sound-" + std::to_string(::getpid()));
    std::unique_ptr<Engine> engine;
    Hearing h;
};

TEST_F(RideSoundTest, TheFirstLevelSoundsOnlyOnceRunningAndEachEventSoundsOnce) {
    test::LogCapture log;
    Listen();
    ASSERT_TRUE(h.won) << "the level was not won";

    // Nothing sounds while the tap-to-start overlay waits, to the mixer or in its output.
    EXPECT_GT(h.framesBeforeStart, 30);
    EXPECT_EQ(h.voicesBeforeStart, 0);
    ASSERT_GT(h.mixedBeforeStart, 0u);
    ASSERT_GT(h.mix.samples.size(), h.mixedBeforeStart);
    EXPECT_TRUE(std::all_of(h.mix.samples.begin(), h.mix.samples.begin() + static_cast<std::ptrdiff_t>(h.mixedBeforeStart),
                            [](float s) { return s == 0.0f; }));
    double power = 0;
    for (size_t i = h.mixedBeforeStart; i < h.mix.samples.size(); ++i) power += h.mix.samples[i] * h.mix.samples[i];
    const double rms = std::sqrt(power / static_cast<double>(h.mix.samples.size() - h.mixedBeforeStart));
    EXPECT_GT(rms, 0.05) << "the ride is heard";

    // The hum runs with the ride, its pitch and volume rising with the speed, and stops after the win.
    EXPECT_TRUE(h.engineRan);
    EXPECT_GT(Correlation(h.speedAndPitch), 0.8);
    EXPECT_GT(Correlation(h.speedAndVolume), 0.5);
    EXPECT_LT(h.engineAfterWin, 1.5) << "the hum fades out after the win";

    // Every landing after real air time thumps once; hops do not.
    EXPECT_GE(h.landingsSure, 2) << "the crests gave air time";
    EXPECT_GE(h.landingPlays, h.landingsSure);
    EXPECT_LE(h.landingPlays, h.landingsPossible);
    EXPECT_EQ(h.coinPlays, h.coinsPicked);
    EXPECT_EQ(h.goodGatePlays, h.goodGates);
    EXPECT_EQ(h.badGatePlays, h.badGates);
    // Nitro sounds when it lights, not more often than it is lit.
    EXPECT_GE(h.nitroPlays, h.nitroLightings);
    EXPECT_GE(h.nitroLightings, 1);
    EXPECT_LE(h.nitroPlays, h.nitroStarts);
    EXPECT_EQ(h.winPlays, 1);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{});
}

} // namespace
} // namespace vesk
