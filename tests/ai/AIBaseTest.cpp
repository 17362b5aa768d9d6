/*
 * Tests the agent base class through a small agent that counts its state machine's ticks and its
 * own ticks separately. The cases step the engine frame by frame and compare the two counts, which
 * shows what each of the tick delay, the time scale, the end of the game and the AI switch holds
 * back. The rest check the debug label and the search for a nearby unit.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ai/AIBase.h"
#include "ai/LambdaState.h"
#include "core/GameState.h"
#include "core/GameStateMachine.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Text.h"
#include "tests/ai/AIFixture.h"

namespace vesk {
namespace {

// Two states, Wait then Go when `go` is set; counts machine ticks and its own Ticks.
class CountingAgent : public AIBase {
public:
    bool go = false;
    int stateTicks = 0;
    int ownTicks = 0;
    std::string extra;

protected:
    void InitStateMachine() override {
        _fsm = MakeMachine();
        // Both states add to the same counter, so stateTicks measures machine ticks whichever
        // state is current.
        LambdaState& wait = _fsm->AddState<LambdaState>([this] { ++stateTicks; }, "Wait");
        // No commentary: the label falls back to the class name.
        LambdaState& moving = _fsm->AddState<LambdaState>([this] { ++stateTicks; });
        At(wait, moving, [this] { return go; });
        // Set last, once both states and the transition exist, so the agent has a current state
        // before its first frame.
        _fsm->SetState(wait);
    }
    std::string GetAdditionalFsmDebugInfo() const override { return extra; }
    void Tick() override { ++ownTicks; }
};

class AIBaseTest : public test::AIFixture {
protected:
    CountingAgent& AddAgent(const std::string& name = "Agent") {
        return *scene().CreateObject(name).AddComponent<CountingAgent>();
    }
    void Frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) engine->Frame(dt);
    }
};

TEST_F(AIBaseTest, BuildsItsMachineAtCreationAndTicksItEveryFrame) {
    CountingAgent& agent = AddAgent();
    // No frame has run yet, so the machine must come from adding the component.
    ASSERT_NE(agent.Machine(), nullptr);
    EXPECT_EQ(agent.Machine()->CurrentState()->Commentary(), "Wait");
    Frames(3);
    EXPECT_EQ(agent.stateTicks, 3);
    agent.go = true;
    Frames(1);
    // The empty commentary identifies the second state, since the first one would give "Wait".
    EXPECT_EQ(agent.Machine()->CurrentState()->Commentary(), "");
}

// Calls of the agent's own Tick over 3 s of 60 fps frames, by tick delay and time scale.
TEST_F(AIBaseTest, OwnTickFollowsTheTickDelayInGameTime) {
    struct Case {
        const char* name;
        float tickDelay;
        float timeScale;
        int expected;
    };
    const Case cases[] = {
        {"once per second", 1.0f, 1.0f, 3},   // at 1/60, then past 1 s and past 2 s
        {"negative: every frame", -1.0f, 1.0f, 180},
        {"zero: every frame that advances time", 0.0f, 1.0f, 180},
        {"negative ignores a frozen clock", -1.0f, 0.0f, 180},
        {"frozen game time: never", 0.0f, 0.0f, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A fresh engine for each row keeps the clock and time scale of one case out of the next.
        Restart();
        engine->GetTime().SetTimeScale(k.timeScale);
        CountingAgent& agent = AddAgent();
        agent._tickDelay = k.tickDelay;
        Frames(180);
        EXPECT_EQ(agent.ownTicks, k.expected);
        // The machine ticks in all 180 frames of each row; the tick delay and the time scale
        // affect only the agent's own Tick.
        EXPECT_EQ(agent.stateTicks, 180);
    }
}

TEST_F(AIBaseTest, GameFinishStopsTheAgent) {
    GameStateMachine& states = *scene().CreateObject("States").AddComponent<GameStateMachine>();
    CountingAgent& agent = AddAgent();
    // A negative delay gives one own Tick per frame, so both counters can be compared with the
    // number of frames.
    agent._tickDelay = -1;
    Frames(2);
    states.Push(std::make_shared<RunningState>());
    states.Push(std::make_shared<WinState>());
    // The five frames after the win must add nothing: both counters stay at the 2 reached before
    // it.
    Frames(5);
    EXPECT_FALSE(agent.Enabled());
    EXPECT_EQ(agent.stateTicks, 2);
    EXPECT_EQ(agent.ownTicks, 2);
}

TEST_F(AIBaseTest, SwitchedOffAIFreezesEveryAgentWithoutExitOrEnter) {
    // Comes before the agent is made, because WithAISettings restarts the engine.
    WithAISettings(R"({"isAIEnabled": false})");
    CountingAgent& agent = AddAgent();
    agent._tickDelay = -1;
    // The transition is already due in the first frame, so staying in "Wait" shows that
    // transitions are frozen as well as ticks.
    agent.go = true;
    Frames(10);
    EXPECT_EQ(agent.stateTicks, 0);
    EXPECT_EQ(agent.ownTicks, 0);
    EXPECT_EQ(agent.Machine()->CurrentState()->Commentary(), "Wait");
}

TEST_F(AIBaseTest, DebugLabelShowsTheStateNameAndTheAgentsInfo) {
    WithAISettings(R"({"fsmDebugEnabled": true, "debugCanvasPrefab": {"asset": "prefabs/Label.json"}})");
    Write("prefabs/Label.json", R"({"name": "Label", "transform": {"position": [5, 5, 5]},
        "children": [{"name": "Text", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]})");
    CountingAgent& agent = AddAgent();
    agent.extra = " (3)";
    Frames(1);
    ASSERT_EQ(agent.GetTransform().ChildCount(), 1);
    const Transform& label = *agent.GetTransform().GetChild(0);
    // The prefab stands at (5, 5, 5), so a zero local position proves that the label was moved
    // onto the agent.
    EXPECT_EQ(label.LocalPosition(), glm::vec3(0.0f));
    const Text* text = label.GetGameObject().GetComponentInChildren<Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "Wait (3)");
    agent.go = true;
    Frames(1);
    // Read through the same pointer as before, so the existing label is updated rather than
    // replaced.
    EXPECT_EQ(text->text, "LambdaState (3)"); // no commentary: the class name
}

TEST_F(AIBaseTest, NoLabelWithoutDebugging) {
    CountingAgent& agent = AddAgent();
    Frames(1);
    EXPECT_EQ(agent.GetTransform().ChildCount(), 0);
}

// A stand-in for rider units: anything with an object and a transform.
class Marker : public Component {
public:
    bool wanted = true;
};

TEST_F(AIBaseTest, GetNearestTakesTheFirstQualifyingUnitInOrderNeverTheAgent) {
    CountingAgent& agent = AddAgent();
    // The agent carries a wanted marker at distance 0, so only the rule against choosing itself
    // can reject it.
    Marker& self = *agent.GetGameObject().AddComponent<Marker>();
    auto place = [&](const char* name, glm::vec3 at, bool wanted = true) {
        GameObject& go = scene().CreateObject(name);
        go.GetTransform().SetPosition(at);
        Marker& m = *go.AddComponent<Marker>();
        m.wanted = wanted;
        return &m;
    };
    Marker* far = place("Far", {8, 0, 0});
    Marker* edge = place("Edge", {0, 0, 5}); // exactly at d: outside
    Marker* unwanted = place("Unwanted", {1, 0, 0}, false);
    Marker* later = place("Later", {4, 0, 0});
    Marker* closer = place("Closer", {0, 1, 0});
    auto wanted = [](const Marker& m) { return m.wanted; };
    const std::vector<Marker*> units{&self, nullptr, far, edge, unwanted, later, closer};
    // Self and null are passed over, Far is 8 away, Edge is not below 5 and Unwanted fails the
    // predicate. Later, at 4, is the first to qualify, so it wins over Closer, which is only 1
    // away but stands after it.
    EXPECT_EQ(agent.GetNearest(units, 5.0f, wanted), &later->GetTransform());
    // Each remaining unit fails for a different reason: being the agent, the distance, the
    // predicate. With none left the result is null.
    EXPECT_EQ(agent.GetNearest(std::vector<Marker*>{&self, edge, unwanted}, 5.0f, wanted), nullptr);
}

} // namespace
} // namespace vesk
