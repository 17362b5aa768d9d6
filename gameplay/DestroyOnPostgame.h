#pragma once

#include "core/GameStateMachineUser.h"

namespace vesk {

/// Destroys its object some time after the game is won or lost.
class DestroyOnPostgame : public GameStateMachineUser {
public:
    /// Seconds of game time between the win or loss and the destruction.
    float _delay = 0.0f;

    void OnGameWin() override;
    void OnGameLose() override;

private:
    void DestroyLater();
};

} // namespace vesk
