/*
 * Loads a small scene from JSON, pushes game states on the machine and looks at which effect
 * object became active. SetUp writes and loads the scene, the facade supplies the state machine
 * that LevelEffects reacts to, and On reads the result by object name.
 */
#include <gtest/gtest.h>

#include "core/CommonGameplayFacade.h"
#include "core/GameState.h"
#include "core/GameStateMachine.h"
#include "core/LevelEffects.h"
#include "platform/engine/SceneManager.h"
#include "tests/core/StateMachineFixture.h"

namespace vesk {
namespace {

class LevelEffectsTest : public test::StateMachineFixture {
protected:
    void SetUp() override {
        StateMachineFixture::SetUp();
        // Both effect objects start inactive, so an active one later can only come from a pushed
        // state. The file has to be written before the load below reads it.
        Write("scenes/Level.json", R"({"objects": [
            {"name": "Effects", "components": [{"type": "LevelEffects",
                "_winEffect": {"ref": "Confetti"}, "_loseEffect": {"ref": "Rain"}}]},
            {"name": "Bare", "components": [{"type": "LevelEffects"}]},
            {"name": "Confetti", "active": false},
            {"name": "Rain", "active": false}]})");
        engine->Scenes().LoadSceneNow("Level");
    }
    // An unknown name fails the test as well as returning false; otherwise a misspelt name would
    // satisfy EXPECT_FALSE.
    bool On(const char* name) {
        for (const auto& o : scene().Objects())
            if (o && o->Name() == name) return o->ActiveSelf();
        ADD_FAILURE() << name;
        return false;
    }
};

TEST_F(LevelEffectsTest, AWinSwitchesOnTheWinEffectOnly) {
    test::LogCapture log; // "Bare" has no effects: nothing to switch, nothing to report
    GameStateMachine& machine = *CommonGameplayFacade::_stateMachine(engine->ActiveScene());
    machine.Push<RunningState>();
    // RunningState alone must leave the effect off, which ties the switch to the WinState push.
    EXPECT_FALSE(On("Confetti"));
    machine.Push<WinState>();
    EXPECT_TRUE(On("Confetti"));
    EXPECT_FALSE(On("Rain"));
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(LevelEffectsTest, ALossSwitchesOnTheLoseEffectOnly) {
    GameStateMachine& machine = *CommonGameplayFacade::_stateMachine(engine->ActiveScene());
    machine.Push<RunningState>();
    machine.Push<LoseState>();
    EXPECT_TRUE(On("Rain"));
    EXPECT_FALSE(On("Confetti"));
}

} // namespace
} // namespace vesk
