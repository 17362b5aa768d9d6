/*
 * Checks how a moving state turns an agent towards or away from a target and sets its body's
 * velocity. Most tests build the state by hand and call OnEnter, Tick and OnExit directly, so the
 * velocity can be read before any physics step moves the body. The target comes from a callback,
 * which lets a test offer none, another object or the agent itself. The last two tests run whole
 * agents through engine frames, one to see what a failing state does to its agent and one to
 * switch states by key.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ai/MoveTowardsTargetState.h"
#include "ai/SampleAI.h"
#include "platform/base/Error.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Scene.h"
#include "tests/ai/AIFixture.h"
#include "tests/core/ErrorText.h"

namespace vesk {
namespace {

class MoveTowardsTargetStateTest : public test::AIFixture {
protected:
    // The base set-up comes first, as the physics and the scene build on it. Gravity is off so
    // that the body's velocity comes from the state alone.
    void SetUp() override {
        AIFixture::SetUp();
        WithPhysics();
        GameObject& go = scene().CreateObject("Agent");
        body = go.AddComponent<Rigidbody>();
        body->SetUseGravity(false);
        agent = &go.GetTransform();
        GameObject& t = scene().CreateObject("Target");
        target = &t.GetTransform();
    }
    Rigidbody* body = nullptr;
    Transform* agent = nullptr;
    Transform* target = nullptr;
};

// Heading and velocity after one tick, for a target at (3, 2, 4) from an agent at the origin.
TEST_F(MoveTowardsTargetStateTest, TurnsInTheHorizontalPlaneTowardsOrAwayAndDrives) {
    target->SetPosition({3, 2, 4});
    for (int direction : {1, -1}) {
        SCOPED_TRACE(direction);
        // The same target serves both directions: only velocity and rotation change here, so the
        // agent is still at the origin the second time round.
        MoveTowardsTargetState state(*agent, *body, [this] { return target; }, {2.0f, 4.0f}, direction);
        state.OnEnter();
        EXPECT_EQ(state.Target(), target);
        // The speed is drawn from the given range, so only its bounds can be checked; the drawn
        // value is then used for the velocity below.
        EXPECT_GE(state.RunSpeed(), 2.0f);
        EXPECT_LE(state.RunSpeed(), 4.0f);
        state.Tick();
        // Dropping the height turns (3, 2, 4) into (3, 0, 4), which has length 5, so the unit
        // heading is (0.6, 0, 0.8). Direction -1 negates it.
        const glm::vec3 expectedForward = glm::vec3(0.6f, 0.0f, 0.8f) * static_cast<float>(direction);
        const glm::vec3 forward = agent->Forward();
        EXPECT_NEAR(glm::distance(forward, expectedForward), 0.0f, 1e-4f);
        EXPECT_NEAR(glm::distance(body->Velocity(), expectedForward * state.RunSpeed()), 0.0f, 1e-3f);
        state.OnExit();
        EXPECT_EQ(body->Velocity(), glm::vec3(0.0f));
    }
}

TEST_F(MoveTowardsTargetStateTest, FacingItselfOrATargetWithinACentimetreFails) {
    const float gaps[] = {0.0f, 0.009f};
    for (float gap : gaps) {
        SCOPED_TRACE(gap);
        target->SetPosition({gap, 0, 0});
        // The body starts out moving, so a velocity of zero afterwards shows that the state
        // stopped it.
        body->SetVelocity({1, 0, 0});
        MoveTowardsTargetState state(*agent, *body, [this] { return target; }, {1.0f, 1.0f});
        state.OnEnter();
        EXPECT_EQ(test::ErrorText([&] { state.Tick(); }), "Face to yourself!");
        EXPECT_EQ(body->Velocity(), glm::vec3(0.0f)); // it does not move that frame
    }
    MoveTowardsTargetState self(*agent, *body, [this] { return agent; }, {1.0f, 1.0f});
    self.OnEnter();
    EXPECT_EQ(test::ErrorText([&] { self.Tick(); }), "Face to yourself!");
}

TEST_F(MoveTowardsTargetStateTest, WithoutATargetItWaitsAndRetriesWithAFreshSpeed) {
    int picks = 0;
    Transform* offered = nullptr;
    // The callback reads `offered` by reference, so a target assigned later is seen without
    // rebuilding the state.
    MoveTowardsTargetState state(*agent, *body, [&] { ++picks; return offered; }, {1.0f, 100.0f});
    state.OnEnter();
    const float first = state.RunSpeed();
    state.Tick();
    // OnEnter asked once and the tick without a target asked again.
    EXPECT_EQ(picks, 2);
    EXPECT_EQ(body->Velocity(), glm::vec3(0.0f));
    // The wide range of 1 to 100 makes an equal second draw very unlikely.
    EXPECT_NE(state.RunSpeed(), first);
    target->SetPosition({0, 0, 5});
    offered = target;
    state.Tick();
    EXPECT_EQ(picks, 3);
    // The target lies straight along z, so the whole speed shows up in that one component. Finding
    // it and driving happen in the same tick.
    EXPECT_NEAR(body->Velocity().z, state.RunSpeed(), 1e-3f);
}

TEST_F(MoveTowardsTargetStateTest, FailingTickSkipsTheRestOfTheAgentsFrame) {
    // An agent whose moving state faces its own transform: each frame fails, its own Tick never runs.
    class SelfChaser : public AIBase {
    public:
        int ownTicks = 0;

    protected:
        // Needs the Rigidbody to be on the object by the time this runs, which is why the test
        // adds it before the chaser.
        void InitStateMachine() override {
            _fsm = MakeMachine();
            auto& body = *GetGameObject().GetComponent<Rigidbody>();
            _fsm->SetState(_fsm->AddState<MoveTowardsTargetState>(GetTransform(), body,
                                                                   [this] { return &GetTransform(); }, glm::vec2(1, 1)));
        }
        void Tick() override { ++ownTicks; }
    };
    GameObject& go = scene().CreateObject("Chaser");
    go.AddComponent<Rigidbody>()->SetUseGravity(false);
    auto& chaser = *go.AddComponent<SelfChaser>();
    chaser._tickDelay = -1;
    // Capture starts before the frames run: the error ends up in the log and does not come out of
    // RunUntil.
    test::LogCapture log;
    RunUntil(0.1);
    EXPECT_EQ(chaser.ownTicks, 0);
    EXPECT_TRUE(log.Contains("Face to yourself!"));
    EXPECT_EQ(go.GetTransform().Position(), glm::vec3(0.0f));
}

TEST_F(MoveTowardsTargetStateTest, SampleAgentSwitchesStatesOnItsKeys) {
    ScriptedInputSource& keys = engine->GetInput().Script();
    auto& sample = *scene().CreateObject("Sample").AddComponent<SampleAI>();
    auto state = [&] { return sample.Machine()->CurrentState()->Commentary(); };
    // One frame with the key down and one with it up, so each press is seen as new and is finished
    // before the state is read.
    auto press = [&](const char* key) {
        keys.PressKey(key);
        engine->Frame(kFrame);
        keys.ReleaseKey(key);
        engine->Frame(kFrame);
    };
    EXPECT_EQ(state(), "Idle");
    press("Y"); // no Idle -> Rush
    EXPECT_EQ(state(), "Idle");
    press("O");
    EXPECT_EQ(state(), "Run");
    press("Y");
    EXPECT_EQ(state(), "Rush");
    press("I"); // no Rush -> Idle
    EXPECT_EQ(state(), "Rush");
    press("Q");
    EXPECT_EQ(state(), "Run");
    press("I");
    EXPECT_EQ(state(), "Idle");
    EXPECT_FLOAT_EQ(sample.LastReportedFrameTime(), kFrame);
}

} // namespace
} // namespace vesk
