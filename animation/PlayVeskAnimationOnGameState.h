#pragma once

#include <vector>

#include "animation/VeskAnimation.h"
#include "core/GameStateMachineUser.h"

namespace vesk {

/// Plays lists of tween animations when game states are reached.
class PlayVeskAnimationOnGameState : public GameStateMachineUser {
public:
    /// Played, in order, when the game runs; entries may be missing.
    std::vector<Ref<VeskAnimation>> _onRunning;
    /// Played at the win.
    std::vector<Ref<VeskAnimation>> _onWin;
    /// Played at the loss.
    std::vector<Ref<VeskAnimation>> _onLose;
    /// Played at the finish, after the win or loss list.
    std::vector<Ref<VeskAnimation>> _onGameFinish;

    /// Plays `_onRunning`.
    void OnGameRun() override;
    /// Plays `_onWin`.
    void OnGameWin() override;
    /// Plays `_onLose`.
    void OnGameLose() override;
    /// Plays `_onGameFinish`.
    void OnGameFinish() override;

private:
    static void PlayAll(const std::vector<Ref<VeskAnimation>>& animations);
};

} // namespace vesk
