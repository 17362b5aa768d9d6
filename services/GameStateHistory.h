#pragma once

#include "platform/devconsole/DevConsoleStateProvider.h"

namespace vesk {

/// Feeds the developer console the accepted game states of the scene's GameStateMachine (none
/// when the scene has no machine; it never creates one).
class GameStateHistory : public DevConsoleStateProvider {
public:
    void StateHistory(std::vector<std::string>& out) const override;

    /// Makes the program's developer console show the game state history; safe to repeat.
    static void Install();
};

} // namespace vesk
