#pragma once

#include "core/GameStateMachineUser.h"

namespace vesk {

/// Switches its own object off when the game reaches a chosen state.
class SwitchOff : public GameStateMachineUser {
public:
    /// The states it can wait for.
    enum class GameState { Running = 0, Win = 1, Lose = 2, GameFinish = 3 };

    /// The state that switches the object off.
    GameState _on = GameState::Running;

    void OnGameRun() override;
    void OnGameWin() override;
    void OnGameLose() override;
    void OnGameFinish() override;

private:
    void OffAt(GameState reached);
};

} // namespace vesk
