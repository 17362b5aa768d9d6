#pragma once

#include "core/GameStateMachineUser.h"

namespace vesk {

/// Switches a win effect on when the level is won and a lose effect on when it is lost.
class LevelEffects : public GameStateMachineUser {
public:
    /// Object switched on at the win; may be missing.
    Ref<GameObject> _winEffect;
    /// Object switched on at the loss; may be missing.
    Ref<GameObject> _loseEffect;

    /// Switches `_winEffect` on.
    void OnGameWin() override;
    /// Switches `_loseEffect` on.
    void OnGameLose() override;
};

} // namespace vesk
