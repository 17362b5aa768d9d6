/*
 * Checks how a shake profile drives the noise gains of a virtual camera: the amplitude starts at
 * the intensity and fades linearly to zero over the profile's time, after its delay. Tests build a
 * shaker on a camera object, hand it a profile, run a span of game time and read the gains back.
 * The last test goes through the state machine instead, with a rig read from a prefab and profiles
 * loaded from asset files, to see that a win and a loss each start their own shake.
 */
#include <gtest/gtest.h>

#include <memory>

#include <nlohmann/json.hpp>

#include "cameras/CameraShaker.h"
#include "cameras/GameplayCameraShaker.h"
#include "cameras/ShakeProfile.h"
#include "core/CommonGameplayFacade.h"
#include "core/GameState.h"
#include "core/GameStateMachine.h"
#include "platform/data/SceneFile.h"
#include "tests/cameras/CamerasFixture.h"

namespace vesk {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class CameraShakeTest : public test::CamerasFixture {
protected:
    // The test owns the profile and passes the shaker a raw pointer, so keep the result in a local
    // for as long as frames run.
    std::unique_ptr<ShakeProfile> Profile(float intensity, float time, float frequency = 4.0f, float delay = 0.0f) {
        auto profile = std::make_unique<ShakeProfile>();
        profile->intensity = intensity;
        profile->time = time;
        profile->frequency = frequency;
        profile->delay = delay;
        return profile;
    }
    // Without a camera the object carries the shaker alone, which is the case that gets reported
    // as an error.
    template <class T = CameraShaker>
    T& Shaker(bool withCamera = true) {
        GameObject& go = CameraObject("ShakeCam", withCamera);
        T& shaker = *go.AddComponent<T>();
        go.SetActive(true);
        return shaker;
    }
    void RunSeconds(float seconds) {
        // Adding a half rounds to the nearest frame count; plain truncation could turn 0.5 s into
        // 29 frames instead of 30 when the division lands just below.
        for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5f); i < n; ++i) engine->Frame(kFrame);
    }
    static const CameraNoise& Noise(const CameraShaker& s) { return s.GetComponent<VirtualCamera>()->noise; }
};

TEST_F(CameraShakeTest, ShakeFadesLinearlyToZeroOverItsTime) {
    CameraShaker& shaker = Shaker();
    auto profile = Profile(3.0f, 2.0f);
    shaker.Shake(profile.get());
    EXPECT_FLOAT_EQ(Noise(shaker).amplitudeGain, 3.0f);
    EXPECT_FLOAT_EQ(Noise(shaker).frequencyGain, 4.0f);
    RunSeconds(0.5f);
    // A quarter of the 2 s has passed: 3 * (1 - 0.5 / 2) = 2.25. At 1 s, half is left, 1.5.
    EXPECT_NEAR(Noise(shaker).amplitudeGain, 2.25f, 1e-3f);
    RunSeconds(0.5f);
    EXPECT_NEAR(Noise(shaker).amplitudeGain, 1.5f, 1e-3f);
    RunSeconds(1.0f);
    EXPECT_NEAR(Noise(shaker).amplitudeGain, 0.0f, 1e-3f);
    RunSeconds(1.0f);
    EXPECT_FLOAT_EQ(Noise(shaker).amplitudeGain, 0.0f) << "the shake stays off once faded";
    EXPECT_FLOAT_EQ(Noise(shaker).frequencyGain, 4.0f) << "the fade leaves the frequency gain as set";
}

TEST_F(CameraShakeTest, ShakeWaitsForItsDelayAndTheLatestRequestRestartsTheFade) {
    CameraShaker& shaker = Shaker();
    auto first = Profile(3.0f, 2.0f, 4.0f, 0.5f);
    auto second = Profile(1.0f, 1.0f, 7.0f);
    shaker.Shake(first.get());
    RunSeconds(0.4f);
    EXPECT_FLOAT_EQ(Noise(shaker).amplitudeGain, 0.0f) << "nothing before the delay";
    RunSeconds(0.2f);
    // At 0.6 s the fade has run for 0.1 s past the delay, so the gain is about 3 * (1 - 0.1 / 2) =
    // 2.85.
    EXPECT_GT(Noise(shaker).amplitudeGain, 2.8f);
    shaker.Shake(second.get());
    EXPECT_FLOAT_EQ(Noise(shaker).amplitudeGain, 1.0f);
    EXPECT_FLOAT_EQ(Noise(shaker).frequencyGain, 7.0f);
    RunSeconds(0.5f);
    // Half of the second profile's 1 s has passed, which leaves 0.5; the first profile's fade
    // would still be near 2.1 here.
    EXPECT_NEAR(Noise(shaker).amplitudeGain, 0.5f, 1e-3f) << "the fade follows the latest profile";
}

TEST_F(CameraShakeTest, AProfileWithoutFadeTimeShakesNotAtAll) {
    CameraShaker& shaker = Shaker();
    auto profile = Profile(3.0f, 0.0f);
    shaker.Shake(profile.get());
    RunSeconds(0.1f);
    EXPECT_FLOAT_EQ(Noise(shaker).amplitudeGain, 0.0f) << "a zero-length shake must not stay on for good";
}

TEST_F(CameraShakeTest, AMissingProfileOrCameraChangesNothing) {
    CameraShaker& shaker = Shaker();
    shaker.Shake(nullptr);
    EXPECT_TRUE(shaker._vcam) << "the first request binds the camera even without a profile";
    RunSeconds(0.1f);
    EXPECT_FLOAT_EQ(Noise(shaker).amplitudeGain, 0.0f);
    EXPECT_FLOAT_EQ(shaker._shakeTimer, 0.0f);

    test::LogCapture log;
    CameraShaker& bare = Shaker(false);
    auto profile = Profile(3.0f, 2.0f);
    bare.Shake(profile.get());
    // The second request repeats the failure, so the count below shows that the error is not
    // logged again.
    bare.Shake(profile.get());
    RunSeconds(0.1f);
    ASSERT_EQ(log.Errors().size(), 1u) << "a missing camera is reported once";
    EXPECT_NE(log.Errors()[0].find("needs a VirtualCamera"), std::string::npos) << log.Errors()[0];
}

TEST_F(CameraShakeTest, GameplayShakerShakesWithItsProfileAtTheWinAndAtTheLoss) {
    const auto doc = nlohmann::json::parse(R"({"name": "Rig", "children": [
        {"name": "Cam", "components": [
            {"type": "VirtualCamera"},
            {"type": "GameplayCameraShaker", "_winShake": {"asset": "settings/shakes/WinShake.json"},
             "_loseShake": {"asset": "settings/shakes/LoseShake.json"}}]}]})");
    test::LogCapture log;
    for (bool win : {true, false}) {
        StartEngine();
        GameObject& rig = SceneFile::ReadPrefab(doc, scene(), "Rig.json", &engine->Assets());
        auto& shaker = *rig.GetTransform().Find("Cam")->GetGameObject().GetComponent<GameplayCameraShaker>();
        ASSERT_TRUE(shaker._winShake && shaker._loseShake);
        // The expected values come from the loaded asset, so retuning its delay or frequency does
        // not break the test.
        const ShakeProfile& expected = win ? *shaker._winShake : *shaker._loseShake;
        engine->RunFrames(1);
        GameStateMachine& machine = *CommonGameplayFacade::_stateMachine(engine->ActiveScene());
        machine.Push<RunningState>();
        EXPECT_FLOAT_EQ(Noise(shaker).amplitudeGain, 0.0f);
        if (win)
            machine.Push<WinState>();
        else
            machine.Push<LoseState>();
        // The extra frame carries the time past the delay, as the amplitude is still zero while
        // the shaker waits.
        RunSeconds(expected.delay + kFrame);
        EXPECT_GT(Noise(shaker).amplitudeGain, 0.0f) << (win ? "win" : "loss");
        EXPECT_FLOAT_EQ(Noise(shaker).frequencyGain, expected.frequency) << (win ? "win" : "loss");
        EXPECT_EQ(shaker._shakeProfile.Get(), &expected);
    }
    // The message is built only when the check fails, and then the list has a first entry to
    // index.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors()[0];
}

} // namespace
} // namespace vesk
