/*
 * Checks that a fade-out object is activated once a configured delay has passed after SceneLoading
 * is pushed, counted in real time. The component under test subscribes in the first frame after it
 * is added, so a frame has to run before the push. Settings are written before a restart of the
 * fixture, which puts them into force.
 */
#include <gtest/gtest.h>

#include "progression/SceneTransitionAnimations.h"
#include "tests/progression/ProgressionFixture.h"

namespace vesk {
namespace {

class SceneTransitionAnimationsTest : public test::ProgressionFixture {
protected:
    void SetUp() override {
        ProgressionFixture::SetUp();
        Write("settings/CoreSettings.json", R"({"nextLevelLoadDelay": 0.5})");
        Restart();
    }
    SceneTransitionAnimations& Add(GameObject* fadeOut) {
        return AddConfigured<SceneTransitionAnimations>("Transitions",
                                                        [&](SceneTransitionAnimations& t) { t._fadeOut = fadeOut; });
    }
};

TEST_F(SceneTransitionAnimationsTest, FadeOutShowsAfterTheDelayInRealTime) {
    GameObject& fade = scene().CreateObject("Fade");
    fade.SetActive(false);
    Add(&fade);
    engine->Frame(1 / 60.0f); // Start subscribes
    engine->GetTime().SetTimeScale(0.2f);
    machine().Push<SceneLoading>();
    // At a time scale of 0.2 a delay in game time would take 2.5 s, or 150 frames, so showing
    // within 36 frames proves that scaling is ignored.
    engine->RunFrames(24); // 0.4 s real
    EXPECT_FALSE(fade.ActiveSelf());
    engine->RunFrames(12); // 0.6 s real, 0.12 s of game time
    EXPECT_TRUE(fade.ActiveSelf());
}

TEST_F(SceneTransitionAnimationsTest, SubscriptionHasNoOwnerAndAMissingFadeOutIsSkipped) {
    Write("settings/CoreSettings.json", R"({"nextLevelLoadDelay": 0.5, "stateMachineOptimizedMode": true})");
    Restart();
    GameObject& fade = scene().CreateObject("Fade");
    fade.SetActive(false);
    SceneTransitionAnimations& transitions = Add(&fade);
    engine->Frame(1 / 60.0f);
    const int subscribed = machine().SubscriberCount<SceneLoading>();
    test::LogCapture log;
    machine().RemoveSubscriber(&transitions.GetGameObject());
    EXPECT_EQ(machine().SubscriberCount<SceneLoading>(), subscribed) << "an owner's removal leaves it";

    // This second component receives the same push with nothing to show. It must neither log an
    // error nor keep the first one from acting; 40 frames are 0.67 s, past the delay.
    Add(nullptr);
    engine->Frame(1 / 60.0f);
    machine().Push<SceneLoading>();
    engine->RunFrames(40);
    EXPECT_TRUE(fade.ActiveSelf());
    EXPECT_TRUE(log.Errors().empty());
}

} // namespace
} // namespace vesk
