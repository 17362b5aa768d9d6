/*
 * Checks that objects listed for a game state are switched when that state is pushed, after a
 * delay counted in real time. Tests fill the lists on an inactive switcher, activate it, push a
 * state on the scene's machine and step fixed frames up to either side of the expected moment.
 */
#include "core/CommonGameplayFacade.h"
#include "core/GameState.h"
#include "core/GameStateMachine.h"
#include "interface/SetActivityOnGameState.h"
#include "interface/Window.h"
#include "tests/interface/InterfaceFixture.h"

namespace vesk {
namespace {

constexpr float kFrame = 0.05f;

class SetActivityOnGameStateTest : public test::InterfaceFixture {
protected:
    GameObject& Object(const std::string& name, bool active) {
        GameObject& o = GetScene().CreateObject(name);
        o.SetActive(active);
        return o;
    }
    // `configure` runs while the object is inactive, so the lists and delays are complete before
    // the switcher starts.
    SetActivityOnGameState& Switcher(const std::function<void(SetActivityOnGameState&)>& configure) {
        GameObject& o = GetScene().CreateObject("Switcher");
        o.SetActive(false);
        auto* s = o.AddComponent<SetActivityOnGameState>();
        configure(*s);
        o.SetActive(true);
        return *s;
    }
    /// Runs frames of kFrame real seconds until `seconds` of real time have passed.
    void RunReal(float seconds) {
        // Rounding matters: a float quotient such as 0.45 / 0.05 may land just under 9, and
        // truncation would then drop a frame.
        for (int i = 0, n = int(std::lround(seconds / kFrame)); i < n; ++i) engine->Frame(kFrame);
    }
    GameStateMachine& Machine() { return *CommonGameplayFacade::_stateMachine(engine->ActiveScene()); }
};

TEST_F(SetActivityOnGameStateTest, AWindowWaitsItsOpenDelayAndAPlainObjectTheSwitchersDelayInRealTime) {
    GameObject& plain = Object("Hud", true);
    GameObject& window = Object("Panel", true);
    window.AddComponent<Window>()->_openDelay = 2.0f;
    Switcher([&](SetActivityOnGameState& s) {
        s._toggleToActive = false;
        s._delay = 0.5f;
        // The null sits before the plain object, so stopping at it would leave that object active.
        s._onRunning = {&window, nullptr, &plain};
    });
    engine->GetTime().SetTimeScale(0.25f); // delays count real time
    Machine().Push<RunningState>();
    RunReal(0.45f);
    EXPECT_TRUE(plain.ActiveSelf());
    RunReal(0.1f);
    EXPECT_FALSE(plain.ActiveSelf());
    EXPECT_TRUE(window.ActiveSelf());
    RunReal(1.4f);
    EXPECT_TRUE(window.ActiveSelf());
    RunReal(0.1f);
    EXPECT_FALSE(window.ActiveSelf());
}

TEST_F(SetActivityOnGameStateTest, AWinShowsTheWinThenTheFinishListAndSkipsDestroyedEntries) {
    test::LogCapture log;
    GameObject& hud = Object("Hud", false);
    GameObject& winWindow = Object("WinWindow", false);
    GameObject& finishPanel = Object("FinishPanel", false);
    GameObject& loseWindow = Object("LoseWindow", false);
    GameObject& gone = Object("Gone", false);
    Switcher([&](SetActivityOnGameState& s) {
        s._onRunning = {&hud};
        s._onWin = {&winWindow, &gone};
        s._onLose = {&loseWindow};
        s._onGameFinish = {&finishPanel};
    });
    Machine().Push<RunningState>();
    RunReal(kFrame);
    EXPECT_TRUE(hud.ActiveSelf());
    EXPECT_FALSE(winWindow.ActiveSelf()) << "the win list waits for the win";
    // `gone` is destroyed after the push but before the next frame, so the pending switch meets an
    // entry that was alive when the win began. It must be passed over without an error, and both
    // the win and finish lists must still be applied.
    Machine().Push<WinState>();
    DestroyImmediate(gone);
    RunReal(2 * kFrame);
    EXPECT_TRUE(winWindow.ActiveSelf());
    EXPECT_TRUE(finishPanel.ActiveSelf());
    EXPECT_FALSE(loseWindow.ActiveSelf());
    EXPECT_TRUE(log.Errors().empty());
}

} // namespace
} // namespace vesk
