/*
 * Tests the small gameplay components that act on a trigger: a key, a tap, the start, a number of
 * frames or a change of game state. Each test puts a component on a fresh object, feeds scripted
 * input or pushes states into a GameStateMachine, runs frames and then looks at a counter or at
 * the object itself. Tests that loop over cases restart the engine for each case, so that game
 * time begins at 0 again and no object is left over from the case before.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameState.h"
#include "core/GameStateMachine.h"
#include "gameplay/DestroyOnPostgame.h"
#include "gameplay/DoActionOnKeyDown.h"
#include "gameplay/DoActionOnStart.h"
#include "gameplay/DoActionOnTap.h"
#include "gameplay/OnAfter.h"
#include "gameplay/SetNullParentOnStart.h"
#include "gameplay/SwitchOff.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInputSource.h"
#include "tests/gameplay/GameplayFixture.h"

namespace vesk {
namespace {

class ActionsTest : public test::GameplayFixture {
protected:
    ScriptedInputSource& Script() { return engine->GetInput().Script(); }
    /// Counts the invocations of `list` in `count`.
    static void Count(EventList& list, int& count) { list.AddListener([&count] { ++count; }); }
    // Each call creates another Machine object, so a test calls it once per engine and keeps the
    // reference.
    GameStateMachine& Machine() { return *scene().CreateObject("Machine").AddComponent<GameStateMachine>(); }
};

TEST_F(ActionsTest, KeyDownFiresInTheFrameTheKeyGoesDownOnly) {
    DoActionOnKeyDown& onKey = *scene().CreateObject("Keys").AddComponent<DoActionOnKeyDown>();
    onKey.keyCode = "Space";
    int fired = 0;
    Count(onKey.action, fired);
    Script().PressKey("A");
    engine->RunFrames(1);
    EXPECT_EQ(fired, 0) << "another key";
    Script().PressKey("space");
    engine->RunFrames(1);
    EXPECT_EQ(fired, 1) << "key names match in any letter case";
    engine->RunFrames(3);
    EXPECT_EQ(fired, 1) << "holding it fires no more";
    // The key has to come up and a frame has to pass before the next press counts as going down
    // again.
    Script().ReleaseKey("Space");
    engine->RunFrames(1);
    Script().PressKey("Space");
    engine->RunFrames(1);
    EXPECT_EQ(fired, 2);
}

TEST_F(ActionsTest, StartActionWaitsADelayDrawnFromItsRange) {
    struct Case {
        glm::vec2 delay;
    };
    // The cases are a fixed delay, a real range and no delay. For {0.5, 1.5} the action must come
    // between 0.5 s and about 1.53 s, the upper end plus two frames; for {0, 0} it must come
    // within about 0.03 s.
    for (const Case& c : {Case{{1, 1}}, Case{{0.5f, 1.5f}}, Case{{0, 0}}}) {
        Restart();
        DoActionOnStart& onStart = *scene().CreateObject("Starter").AddComponent<DoActionOnStart>();
        onStart.delay = c.delay;
        double firedAt = -1;
        int fired = 0;
        onStart.action.AddListener([&] {
            ++fired;
            firedAt = engine->GetTime().GameTime();
        });
        // Runs well past the longest delay of 1.5 s, so a second firing would show in the count as
        // well.
        RunUntil(3);
        ASSERT_EQ(fired, 1) << c.delay.x;
        EXPECT_GE(firedAt, c.delay.x - 1e-6) << c.delay.x;
        EXPECT_LE(firedAt, c.delay.y + 2 * kFrame) << c.delay.x;
    }
}

TEST_F(ActionsTest, TapFiresOncePerTouchThatBeganThisFrame) {
    DoActionOnTap& onTap = *scene().CreateObject("Taps").AddComponent<DoActionOnTap>();
    int fired = 0;
    Count(onTap.action, fired);
    Script().BeginTouch(0, {10, 10});
    Script().BeginTouch(1, {200, 50});
    engine->RunFrames(1);
    EXPECT_EQ(fired, 2) << "two touches in one frame";
    Script().MoveTouch(0, {20, 10});
    engine->RunFrames(2);
    EXPECT_EQ(fired, 2) << "held and moved touches do not fire";
    // In this frame touch 2 begins, touch 1 ends and touch 0 is still held. Only the beginning
    // counts, so the total goes from 2 to 3.
    Script().BeginTouch(2, {50, 50});
    Script().EndTouch(1);
    engine->RunFrames(1);
    EXPECT_EQ(fired, 3);
}

TEST_F(ActionsTest, TapStopsWhenItsActionDestroysIt) {
    GameObject& o = scene().CreateObject("Taps");
    DoActionOnTap& onTap = *o.AddComponent<DoActionOnTap>();
    int fired = 0;
    onTap.action.AddListener([&] {
        ++fired;
        // The object goes while its own action is running and the second touch of the frame is
        // still to be handled. A count of 1 shows that this touch no longer reaches the action.
        DestroyImmediate(o);
    });
    Script().BeginTouch(0, {10, 10});
    Script().BeginTouch(1, {20, 10});
    engine->RunFrames(1);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(scene().Find("Taps"), nullptr);
}

TEST_F(ActionsTest, OnAfterSwitchesItsTargetOnAfterTheFrames) {
    struct Case {
        int frames;
        int framesUntilOn; // frames run before the target is on
    };
    // The target comes on one frame after the given number: 3 frames means off after three and on
    // after the fourth. A negative number acts like 0, so -2 gives the first frame.
    for (const Case& c : {Case{0, 1}, Case{-2, 1}, Case{1, 2}, Case{3, 4}}) {
        Restart();
        GameObject& target = scene().CreateObject("Target");
        target.SetActive(false);
        OnAfter& onAfter = *scene().CreateObject("After").AddComponent<OnAfter>();
        onAfter._target = &target;
        onAfter._frames = c.frames;
        engine->RunFrames(c.framesUntilOn - 1);
        EXPECT_FALSE(target.ActiveSelf()) << c.frames;
        engine->RunFrames(1);
        EXPECT_TRUE(target.ActiveSelf()) << c.frames;
    }
}

TEST_F(ActionsTest, OnAfterWithoutTargetDoesNothing) {
    test::LogCapture log;
    scene().CreateObject("After").AddComponent<OnAfter>()->_frames = 1;
    // With _frames at 1 the switch would fall in the second frame, so three frames go past the
    // moment when the null target matters.
    engine->RunFrames(3);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(ActionsTest, DestroyOnPostgameDestroysAfterItsDelayOnWinOrLoss) {
    enum class End { Win, Lose };
    for (End end : {End::Win, End::Lose}) {
        Restart();
        GameStateMachine& machine = Machine();
        GameObject& o = scene().CreateObject("Decor");
        o.AddComponent<DestroyOnPostgame>()->_delay = 1.0f;
        engine->RunFrames(1);
        machine.Push<RunningState>();
        engine->RunFrames(30);
        ASSERT_NE(scene().Find("Decor"), nullptr) << "running destroys nothing";
        // Taken just before the end state is pushed, so the delay is measured from the win or loss
        // and not from the start of the run.
        const double at = Now();
        if (end == End::Win) machine.Push<WinState>();
        else machine.Push<LoseState>();
        // The two checks bracket the 1 s delay by 0.05 s, which is three frames of kFrame on
        // either side.
        RunUntil(at + 0.95);
        EXPECT_NE(scene().Find("Decor"), nullptr);
        RunUntil(at + 1.05);
        EXPECT_EQ(scene().Find("Decor"), nullptr);
    }
}

struct SwitchOffCase {
    SwitchOff::GameState on;
    bool win;           // the run ends with a win, else with a loss
    int offAfterStates; // how many of Running, then Win or Lose are pushed when it goes off; 0: never
};

// ActionsTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class SwitchOffTest : public ActionsTest, public ::testing::WithParamInterface<SwitchOffCase> {};

TEST_P(SwitchOffTest, SwitchesItsObjectOffAtTheChosenState) {
    const SwitchOffCase& c = GetParam();
    GameStateMachine& machine = Machine();
    GameObject& o = scene().CreateObject("Lamp");
    o.AddComponent<SwitchOff>()->_on = c.on;
    engine->RunFrames(1);
    machine.Push<RunningState>();
    // No frame runs between a push and its check, so the component has to react within Push
    // itself. With offAfterStates at 2 the lamp is still on here and off after the second push;
    // with 0 it stays on through both.
    EXPECT_EQ(o.ActiveSelf(), c.offAfterStates != 1);
    if (c.win) machine.Push<WinState>();
    else machine.Push<LoseState>();
    EXPECT_EQ(o.ActiveSelf(), c.offAfterStates == 0);
}

using GS = SwitchOff::GameState;
// Win and Lose are each tried with the opposite ending too, where the lamp must stay on.
// GameFinish goes off with either ending.
INSTANTIATE_TEST_SUITE_P(Cases, SwitchOffTest,
                         ::testing::Values(SwitchOffCase{GS::Running, true, 1}, SwitchOffCase{GS::Win, true, 2},
                                           SwitchOffCase{GS::Win, false, 0}, SwitchOffCase{GS::Lose, false, 2},
                                           SwitchOffCase{GS::Lose, true, 0}, SwitchOffCase{GS::GameFinish, true, 2},
                                           SwitchOffCase{GS::GameFinish, false, 2}));

TEST_F(ActionsTest, SwitchOffStateNamesReadFromTheScene) {
    UseAssetFolder();
    LoadScene("Lamps", R"({"objects": [{"name": "Lamp", "components": [{"type": "SwitchOff", "_on": "GameFinish"}]}]})");
    EXPECT_EQ(scene().Find("Lamp")->GetComponent<SwitchOff>()->_on, GS::GameFinish);
}

TEST_F(ActionsTest, NullParentOnStartDetachesKeepingTheWorldPlacement) {
    GameObject& parent = scene().CreateObject("Parent");
    parent.GetTransform().SetPosition({5, 0, 0});
    parent.GetTransform().SetEulerAngles({0, 90, 0});
    GameObject& child = scene().CreateObject("Child", &parent.GetTransform());
    child.GetTransform().SetLocalPosition({0, 1, 2});
    child.AddComponent<SetNullParentOnStart>();
    // Taken while the child still hangs under the moved and turned parent. Had the detaching kept
    // the local values instead, the child would end at (0, 1, 2) with no turn, and both placement
    // checks would fail.
    const glm::vec3 world = child.GetTransform().Position();
    engine->RunFrames(1);
    EXPECT_EQ(child.GetTransform().Parent(), nullptr);
    EXPECT_LT(glm::distance(child.GetTransform().Position(), world), 1e-4f);
    EXPECT_NEAR(child.GetTransform().EulerAngles().y, 90, 0.01f);
}

} // namespace
} // namespace vesk
