/*
 * Checks that the events of a run each play their own one-shot sound, and that a landing is heard
 * only after enough time in the air. The fixture hangs six sources under the player, one for each
 * slot of the sounds component, and the tests compare how often each source has played. Events are
 * raised directly on the picker and the player, and the state machine is pushed to the run and the
 * win, because nothing may sound before the run begins.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "cameras/RideSounds.h"
#include "core/CommonGameplayFacade.h"
#include "core/GameState.h"
#include "core/GameStateMachine.h"
#include "gameplay/CollectablesPicker.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody.h"
#include "tests/ride/RideFixture.h"

namespace vesk {
namespace {

// The player hovering over level ground, with a picker and its six one-shot sounds, each a
// preset of one code-made clip on a source of its own.
class RideSoundsTest : public test::RideFixture {
protected:
    RideSoundsTest() : RideFixture("ride-sounds") {}
    void SetUp() override {
        RideFixture::SetUp();
        test::RegisterTypesThroughCameras();
        auto buffer = std::make_shared<SampleBuffer>();
        buffer->samples.assign(2 * 4800, 0.1f); // 0.1 s
        clip.sound.buffer = buffer;
        preset.clips.emplace_back(&clip);
        test::AddGroundSlab(scene(), -1000, 1000);
        player = &HoveringPlayer();
        picker = player->GetGameObject().AddComponent<CollectablesPicker>();
        sounds = player->GetGameObject().AddComponent<RideSounds>();
        // The order of the slots fixes the index of each source, and the tests read the play
        // counts by that index, so the slots and `Plays()` must keep the same order.
        Ref<SoundPresetPlayer>* slots[] = {&sounds->_landing, &sounds->_pickup, &sounds->_goodGate,
                                           &sounds->_badGate, &sounds->_nitro,  &sounds->_win};
        for (size_t i = 0; i < sources.size(); ++i) {
            GameObject& o = scene().CreateObject("Sound " + std::to_string(i), &player->GetTransform());
            sources[i] = o.AddComponent<AudioSource>();
            // Keeps the sources silent at start, so that the counts begin at zero and only events
            // raise them.
            sources[i]->playOnAwake = false;
            SoundPresetPlayer& p = *o.AddComponent<SoundPresetPlayer>();
            p.soundPresets.emplace_back(&preset);
            *slots[i] = &p;
        }
        Frames(3);
    }
    // Plays of landing, pickup, good gate, bad gate, nitro, win.
    std::array<int, 6> Plays() const {
        std::array<int, 6> plays{};
        for (size_t i = 0; i < sources.size(); ++i) plays[i] = sources[i]->Plays();
        return plays;
    }
    GameStateMachine& Machine() { return *CommonGameplayFacade::_stateMachine(engine->ActiveScene()); }

    AudioClip clip;
    SoundPreset preset;
    Player* player = nullptr;
    CollectablesPicker* picker = nullptr;
    RideSounds* sounds = nullptr;
    std::array<AudioSource*, 6> sources{};
};

TEST_F(RideSoundsTest, EachEventOfTheRunPlaysItsOwnSoundOnceAndNothingSoundsBeforeIt) {
    GameObject& coin = scene().CreateObject("Coin");
    const auto everything = [&] {
        picker->Picked.Raise(coin);
        player->OnSpeedGate.Raise(20);
        player->OnSpeedGate.Raise(-10);
        player->StartUsingNitro();
        player->StopUsingNitro();
    };
    // The same events are raised before and during the run, so the state of the game is the only
    // difference between the two results.
    everything();
    EXPECT_EQ(Plays(), (std::array<int, 6>{0, 0, 0, 0, 0, 0})) << "before the run";

    Machine().Push<RunningState>();
    everything();
    EXPECT_EQ(Plays(), (std::array<int, 6>{0, 1, 1, 1, 1, 0}));
    player->OnSpeedGate.Raise(0);
    EXPECT_EQ(Plays()[2], 2) << "a gate of value 0 is a good one";
    player->StartUsingNitro();
    player->StartUsingNitro(); // lit again while burning, as a landing does
    // Two starts without a stop between them add one play, from 1 to 2.
    EXPECT_EQ(Plays()[4], 2);
    Machine().Push<WinState>();
    EXPECT_EQ(Plays(), (std::array<int, 6>{0, 1, 2, 1, 2, 1}));
    EXPECT_TRUE(sources[5]->IsPlaying());
}

TEST_F(RideSoundsTest, OnlyALandingAfterTheAirTimeThumpsAndItThumpsOnce) {
    Machine().Push<RunningState>();
    Rigidbody& body = *player->unitBody();
    const glm::vec3 ground = body.Position();
    // Frames of 0.02 s in the air before landing again, and whether that lands with a thump.
    struct Case {
        int airFrames;
        bool thumps;
    };
    // Around the limit of 0.35 s, 16 frames are 0.32 s and stay silent, while 19 are 0.38 s and
    // thump. The single frame after the long flight of 30 shows that air time does not carry over
    // from one flight to the next.
    const Case cases[] = {{3, false}, {30, true}, {1, false}, {16, false}, {19, true}, {60, true}};
    ASSERT_NEAR(sounds->_minAirTime, 0.35f, 1e-6f) << "the cases are timed for this";
    int thumps = 0;
    for (const Case& c : cases) {
        body.SetPosition(ground + glm::vec3(0, 50, 0));
        Frames(c.airFrames);
        ASSERT_FALSE(player->isGrounded());
        body.SetPosition(ground);
        body.SetVelocity(glm::vec3(0.0f)); // what the extra gravity of the flight gave it
        // These 0.4 s on the ground would let a repeated thump show up in the count.
        Frames(20);
        ASSERT_TRUE(player->isGrounded());
        thumps += c.thumps;
        EXPECT_EQ(Plays()[0], thumps) << c.airFrames << " frames in the air";
    }
    EXPECT_EQ(sounds->Landings(), thumps);
}

} // namespace
} // namespace vesk
