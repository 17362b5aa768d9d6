#pragma once

#include "platform/devconsole/DevConsoleStateProvider.h"

namespace vesk {

class SceneManager;
struct SceneServices;

/// Feeds the developer console the accepted game states of the GameStateMachine of the scene
/// loaded by one engine (none when the scene has no machine; it never creates one).
class GameStateHistory : public DevConsoleStateProvider {
public:
    /// Reads the active scene of `scenes`, which must outlive it.
    explicit GameStateHistory(const SceneManager& scenes) : scenes_(scenes) {}

    void StateHistory(std::vector<std::string>& out) const override;

    /// Makes the developer console of the engine of `services` show that engine's game state
    /// history; safe to repeat. Throws Error when the engine has no console or scene manager.
    static void Install(const SceneServices& services);

private:
    const SceneManager& scenes_;
};

} // namespace vesk
