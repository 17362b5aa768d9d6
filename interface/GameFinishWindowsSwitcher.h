#pragma once

#include "core/GameStateMachineUser.h"

namespace vesk {

class GameObject;

/// Keeps the finish windows hidden during the ride and opens the win or the lose window a moment
/// after the level ends (UISettings delays, real time). It takes none of the standard state hooks.
class GameFinishWindowsSwitcher : public GameStateMachineUser {
public:
    /// Window opened after a win; may be missing.
    Ref<GameObject> _winWindow;
    /// Window opened after a loss; may be missing.
    Ref<GameObject> _loseWindow;

    /// Hides both windows and subscribes the two openings under WinState and LoseState.
    void OnEnable() override;

    /// Switches _winWindow on after UISettings.winWindowOpenDelay seconds of real time.
    void ShowWinWindowAfterDelay();
    /// Switches _loseWindow on after UISettings.loseWindowOpenDelay seconds of real time.
    void ShowLoseWindowAfterDelay();
};

} // namespace vesk
