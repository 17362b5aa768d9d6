#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/CommonGameplayFacade.h"
#include "core/GameState.h"
#include "core/GameStateMachine.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/data/AssetDatabase.h"
#include "platform/data/FieldTraits.h"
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
    GameStateMachine& Machine() { return *CommonGameplayFacade::_stateMachine(engine->ActiveScene()); }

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

// The lowest frequency (Hz) at which the left channel of `b` repeats: the first lag, from 1/200 s
// up, where its autocorrelation peaks above half its energy.
double Fundamental(const SampleBuffer& b) {
    const int frames = b.Frames();
    const auto correlation = [&](int lag) {
        double sum = 0;
        for (int n = 0; n + lag < frames; ++n) sum += b.samples[2 * n] * b.samples[2 * (n + lag)];
        return sum / (frames - lag);
    };
    const double energy = correlation(0);
    for (int lag = kAudioSampleRate / 200; lag < frames / 2; ++lag) {
        const double c = correlation(lag);
        if (c > 0.5 * energy && c >= correlation(lag - 1) && c >= correlation(lag + 1)) return double(kAudioSampleRate) / lag;
    }
    return 0;
}

// The shipped hum, as the mixer plays it: its fundamental (55 Hz at pitch 1) follows the speed.
TEST_F(EngineSoundTest, TheShippedHumIsHeardLowWhenSlowAndHighWhenFast) {
    source->clip = dynamic_cast<AudioClip*>(engine->Assets().LoadAsset("sounds/Engine.json", *TypeRegistry::Get().Find<AudioClip>()));
    ASSERT_TRUE(source->clip);
    Machine().Push<RunningState>();
    for (const auto& [speed, hertz] : {std::pair{20.0f, 27.5}, std::pair{50.0f, 68.75}, std::pair{80.0f, 110.0}}) {
        Speed(speed);
        Frames(100);
        SampleBuffer heard;
        engine->GetAudio().Record(&heard);
        Frames(15); // 0.3 s
        engine->GetAudio().Record(nullptr);
        EXPECT_NEAR(Fundamental(heard), hertz, hertz * 0.03) << speed << " units/s";
    }
}

} // namespace
} // namespace vesk
