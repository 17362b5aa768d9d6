#pragma once

#include "platform/devconsole/DevConsoleStateProvider.h"

namespace vesk {

class SceneManager;
struct SceneServices;

/// Feeds the developer console the accepted game states of the GameStateMachine of the scene
/// loaded by one engine (none when the scene has no machine; it never creates one).
class GameStateHistory : public DevConsoleStateProvider {
public:
    void StateHistory(std::vector<std::string>& out) const override;

    /// Makes the program's developer console show the game state history of the engine of
    /// `services` (which must outlive the console's use of it); safe to repeat, the last engine
    /// installed is the one shown.
    static void Install(const SceneServices& services);

private:
    const SceneManager* scenes_ = nullptr;
};

} // namespace vesk
