#include <gtest/gtest.h>

#include <memory>

#include "core/CommonGameplayFacade.h"
#include "core/GameState.h"
#include "core/GameStateMachine.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody.h"
#include "ride/EngineSound.h"
#include "tests/ride/RideFixture.h"

namespace vesk {
namespace {

// A body without gravity whose speed a test sets, carrying the hum's looping source.
class EngineSoundTest : public test::RideFixture {
protected:
    EngineSoundTest() : RideFixture("engine-sound") {}
    void SetUp() override {
        RideFixture::SetUp();
        auto buffer = std::make_shared<SampleBuffer>();
        buffer->samples.assign(2 * 4800, 0.1f);
        clip.sound.buffer = buffer;
        GameObject& o = scene().CreateObject("Rider");
        body = o.AddComponent<Rigidbody>();
        body->SetUseGravity(false);
        source = o.AddComponent<AudioSource>();
        source->clip = &clip;
        source->playOnAwake = false;
        hum = o.AddComponent<EngineSound>();
        hum->_speedRange = {20, 80};
        hum->_pitchRange = {0.5f, 2.0f};
        hum->_volumeRange = {0.4f, 0.6f};
        Frames(2);
    }
    void Speed(float v) { body->SetVelocity({v, 0, 0}); }
    GameStateMachine& Machine() { return *CommonGameplayFacade::_stateMachine(); }

    AudioClip clip;
    Rigidbody* body = nullptr;
    AudioSource* source = nullptr;
    EngineSound* hum = nullptr;
};

TEST_F(EngineSoundTest, PitchAndVolumeFollowTheSpeedOnlyWhileTheRideRuns) {
    Speed(50);
    Frames(50);
    EXPECT_FALSE(source->IsPlaying()) << "silent before the run";
    Machine().Push<RunningState>();
    Frames(1);
    ASSERT_TRUE(source->IsPlaying());
    EXPECT_TRUE(source->loop);
    EXPECT_LT(source->volume, 0.2f) << "it fades in";
    // Speed to (pitch, volume), eased in after 2 s; below and above the range they stay at its ends.
    struct Case {
        float speed, pitch, volume;
    };
    for (const Case& c : {Case{50, 1.25f, 0.5f}, Case{0, 0.5f, 0.4f}, Case{80, 2.0f, 0.6f}, Case{200, 2.0f, 0.6f}}) {
        Speed(c.speed);
        Frames(100);
        EXPECT_NEAR(source->pitch, c.pitch, 0.01f) << c.speed;
        EXPECT_NEAR(source->volume, c.volume, 0.01f) << c.speed;
    }
    Speed(20);
    Frames(1);
    EXPECT_GT(source->pitch, 1.5f) << "eased, not jumping";

    // A pause fades it out and stops it; running on brings it back; the finish ends it.
    Machine().Push<PauseState>();
    Frames(100);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(hum->Volume(), 0.0f);
    Machine().Push<RunningState>();
    Frames(1);
    EXPECT_TRUE(source->IsPlaying());
    Machine().Push<WinState>();
    Frames(100);
    EXPECT_FALSE(source->IsPlaying());
}

} // namespace
} // namespace vesk
