/*
 * Drives the release-finger hint with a scripted pointer in frames of 0.02 s and checks what it
 * changes: the engine's time scale, the player's canGoHill flag and the hint object's own active
 * state. Three tests switch the hint on directly through Hint(); the last one gets there by moving
 * a player past a trigger. Waits for the easing and the time limit are mostly counted in game
 * time, and the time scale is put back to 1 after each test.
 */
#include <algorithm>
#include <string>

#include "platform/input/Input.h"
#include "platform/input/ScriptedInputSource.h"
#include "ride/ReleaseFingerTutorial.h"
#include "ride/ReleaseFingerTutorialParent.h"
#include "ride/ReleaseFingerTutorialTrigger.h"
#include "tests/ride/RideFixture.h"
#include "utilities/VeskTime.h"

namespace vesk {
namespace {

class ReleaseFingerTutorialTest : public test::RideFixture {
protected:
    ReleaseFingerTutorialTest() : RideFixture("release-finger") {}
    // The scale is set through the engine's services, so this must come before the base TearDown,
    // which destroys the engine.
    void TearDown() override {
        VeskTime::SetTimeScale(engine->Services(), 1.0f);
        RideFixture::TearDown();
    }
    ScriptedInputSource& script() { return engine->GetInput().Script(); }
    double GameTime() { return engine->GetTime().GameTime(); }
    // Runs frames until `seconds` of game time have passed.
    void RunGame(double seconds) {
        // The end is fixed once, and the 1e-9 slack keeps rounding in the summed frame times from
        // costing an extra frame.
        const double end = GameTime() + seconds;
        while (GameTime() < end - 1e-9) Frames(1);
    }
    // The hint on an object that is switched on now.
    ReleaseFingerTutorial& Hint() {
        GameObject& o = scene().CreateObject("Hint");
        // The fields are set while the object is inactive, so the hint is switched on with these
        // values already in place.
        o.SetActive(false);
        auto* hint = o.AddComponent<ReleaseFingerTutorial>();
        hint->_slowMoTo = 0.2f;
        hint->_slowMoLerp = 0.3f;
        o.SetActive(true);
        return *hint;
    }
};

TEST_F(ReleaseFingerTutorialTest, LiftingTheFingerEndsTheSlowMotionAndGivesThePushBack) {
    Player& player = HoveringPlayer();
    script().PressPointer({100, 100});
    Frames(1);
    ReleaseFingerTutorial& hint = Hint();
    EXPECT_FALSE(player.canGoHill);
    RunGame(1.0);
    EXPECT_FLOAT_EQ(VeskTime::TimeScale(engine->Services()), 0.2f);
    EXPECT_TRUE(hint.GetGameObject().ActiveSelf()) << "waits for the lift";

    script().ReleasePointer();
    Frames(1);
    EXPECT_TRUE(player.canGoHill);
    EXPECT_FALSE(hint.GetGameObject().ActiveSelf());
    // The easing takes 0.3 s (_slowMoLerp): after 0.25 s the scale must still lie between 0.2 and
    // 1, and after 0.35 s it must have reached 1.
    RunGame(0.25);
    EXPECT_GT(VeskTime::TimeScale(engine->Services()), 0.2f);
    EXPECT_LT(VeskTime::TimeScale(engine->Services()), 1.0f) << "eases back";
    RunGame(0.1);
    EXPECT_FLOAT_EQ(VeskTime::TimeScale(engine->Services()), 1.0f);
}

TEST_F(ReleaseFingerTutorialTest, WithoutALiftTheHintEndsAfterFiveSecondsOfGameTime) {
    Player& player = HoveringPlayer();
    ReleaseFingerTutorial& hint = Hint();
    // 4.9 s and then 5.1 s bracket the five-second limit; no press is scripted here, so only time
    // can end the hint.
    RunGame(4.9);
    EXPECT_TRUE(hint.GetGameObject().ActiveSelf());
    EXPECT_FALSE(player.canGoHill);
    RunGame(0.2);
    EXPECT_FALSE(hint.GetGameObject().ActiveSelf());
    EXPECT_TRUE(player.canGoHill);
    RunGame(0.5);
    EXPECT_FLOAT_EQ(VeskTime::TimeScale(engine->Services()), 1.0f);
}

TEST_F(ReleaseFingerTutorialTest, ALiftDuringTheEasingInEasesBackFromWhereTheScaleIs) {
    HoveringPlayer();
    script().PressPointer({100, 100});
    Frames(1);
    Hint();
    // Three frames are at most 0.06 s of the 0.3 s easing, so the lift comes while the scale is
    // still falling.
    Frames(3);
    const float atLift = VeskTime::TimeScale(engine->Services());
    ASSERT_GT(atLift, 0.2f);
    script().ReleasePointer();
    float lowest = atLift;
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        lowest = std::min(lowest, VeskTime::TimeScale(engine->Services()));
    }
    EXPECT_GE(lowest, atLift - 1e-6f) << "neither a jump down nor a fight with the easing in";
    EXPECT_FLOAT_EQ(VeskTime::TimeScale(engine->Services()), 1.0f);
}

TEST_F(ReleaseFingerTutorialTest, TheTriggerShowsTheHintOnceWhenThePlayerPassesIt) {
    Player& player = HoveringPlayer();
    GameObject& holder = scene().CreateObject("HintHolder");
    GameObject& body = scene().CreateObject("Body", &holder.GetTransform());
    body.SetActive(false);
    holder.AddComponent<ReleaseFingerTutorialParent>()->body = &body;
    GameObject& marker = scene().CreateObject("BeforeCrest");
    marker.GetTransform().SetPosition({10, 0, 0});
    auto* trigger = marker.AddComponent<ReleaseFingerTutorialTrigger>();
    const auto fired = [&] {
        return std::count_if(log.Lines().begin(), log.Lines().end(),
                             [](const auto& l) { return l.second == "ReleaseFingerTutorialTrigger.OnTriggerEnter"; });
    };

    Frames(10);
    EXPECT_FALSE(body.ActiveSelf());
    // The fixture gives this player no sphere collider; moving from x 0 to 11, past the marker at
    // x 10, is what fires the trigger.
    player.GetTransform().SetPosition({11, kHover, 0});
    Frames(5);
    EXPECT_TRUE(body.ActiveSelf());
    EXPECT_FALSE(trigger->Enabled());
    EXPECT_EQ(fired(), 1);

    // Hidden by hand, so that a second firing would show.
    body.SetActive(false);
    player.GetTransform().SetPosition({0, kHover, 0});
    Frames(10);
    player.GetTransform().SetPosition({12, kHover, 0});
    Frames(10);
    EXPECT_FALSE(body.ActiveSelf()) << "passing again does nothing";
    EXPECT_EQ(fired(), 1);
}

} // namespace
} // namespace vesk
