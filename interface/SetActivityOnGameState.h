#pragma once

#include <vector>

#include "core/GameStateMachineUser.h"

namespace vesk {

/// Switches lists of objects on (or off) when game states are reached, each after a delay of
/// real time: `_delay`, or the opening delay of a Window on the object.
class SetActivityOnGameState : public GameStateMachineUser {
public:
    /// True switches the listed objects on, false switches them off.
    bool _toggleToActive = true;
    /// Seconds of real time before an object without a Window is switched; 0 and above.
    float _delay = 0.0f;
    /// Switched when the game runs; entries may be missing.
    std::vector<Ref<GameObject>> _onRunning;
    /// Switched at the win.
    std::vector<Ref<GameObject>> _onWin;
    /// Switched at the loss.
    std::vector<Ref<GameObject>> _onLose;
    /// Switched at the finish, after the win or loss list.
    std::vector<Ref<GameObject>> _onGameFinish;

    /// Shows `_onRunning`.
    void OnGameRun() override;
    /// Shows `_onWin`.
    void OnGameWin() override;
    /// Shows `_onLose`.
    void OnGameLose() override;
    /// Shows `_onGameFinish`.
    void OnGameFinish() override;

    /// Schedules the switch of every present entry, each as its own delayed call; an entry
    /// destroyed before its call fires is skipped.
    void Show(const std::vector<Ref<GameObject>>& objects);
};

} // namespace vesk
