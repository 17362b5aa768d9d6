/*
 * Gives the developer console the game states of whichever scene is active when it asks. Only the
 * scene manager is held, and the machine is looked up on each request, so a scene change leaves no
 * stale pointer.
 */
#include "services/GameStateHistory.h"

#include <memory>

#include "core/GameStateMachine.h"
#include "platform/devconsole/DevConsole.h"
#include "platform/engine/SceneManager.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneServices.h"

namespace vesk {

void GameStateHistory::StateHistory(std::vector<std::string>& out) const {
    const GameStateMachine* machine = scenes_.ActiveScene().FindObjectOfType<GameStateMachine>();
    if (!machine) return;
    for (const auto& state : machine->StatesForEditor()) out.push_back(state->ToString());
}

void GameStateHistory::Install(const SceneServices& services) {
    DevConsole& console = services.GetConsole();
    const SceneManager& scenes = services.GetScenes();
    // Installed on every switch-on of a cheat component: the one already there is kept.
    if (const auto* shown = dynamic_cast<const GameStateHistory*>(console.StateProvider()); shown && &shown->scenes_ == &scenes)
        return;
    // Reached when the console has no provider, one of another type, or one bound to a different
    // scene manager; the new one takes its place.
    console.SetStateProvider(std::make_unique<GameStateHistory>(scenes));
}

} // namespace vesk
