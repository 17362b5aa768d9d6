/*
 * Pushes game states onto the active scene's state machine and counts how often the animations in
 * the reactor's lists have played. The lists are filled while the host object is inactive, and it
 * is switched on before the first push. One frame runs after each push before the counts are read.
 */
#include "animation/PlayVeskAnimationOnGameState.h"
#include "animation/ScaleAnimation.h"
#include "core/CommonGameplayFacade.h"
#include "core/GameState.h"
#include "core/GameStateMachine.h"
#include "tests/animation/AnimationFixture.h"

namespace vesk {
namespace {

class PlayVeskAnimationOnGameStateTest : public test::AnimationFixture {
protected:
    ScaleAnimation& Scale(const std::string& name) {
        // Played by script, so a count above zero comes from the reactor and not from the
        // animation starting itself.
        return Add<ScaleAnimation>(name, [](ScaleAnimation& a) { a._playMode = AnimationPlayMode::PlayByScript; });
    }
};

TEST_F(PlayVeskAnimationOnGameStateTest, AWinPlaysTheWinAndTheFinishListsOnly) {
    ScaleAnimation& run = Scale("Run");
    ScaleAnimation& win = Scale("Win");
    ScaleAnimation& finish = Scale("Finish");
    ScaleAnimation& lose = Scale("Lose");
    GameObject& host = S().CreateObject("Reactor");
    host.SetActive(false);
    auto* reactor = host.AddComponent<PlayVeskAnimationOnGameState>();
    reactor->_onRunning = {&run};
    reactor->_onWin = {nullptr, &win}; // a missing entry is skipped
    reactor->_onLose = {&lose};
    reactor->_onGameFinish = {&finish};
    host.SetActive(true);

    GameStateMachine& machine = *CommonGameplayFacade::_stateMachine(engine->ActiveScene());
    machine.Push<RunningState>();
    engine->RunFrames(1);
    EXPECT_EQ(run.Plays(), 1);
    EXPECT_EQ(win.Plays(), 0);
    machine.Push<WinState>();
    engine->RunFrames(1);
    EXPECT_EQ(win.Plays(), 1);
    EXPECT_EQ(finish.Plays(), 1);
    EXPECT_EQ(lose.Plays(), 0);
    EXPECT_EQ(run.Plays(), 1);
}

} // namespace
} // namespace vesk
