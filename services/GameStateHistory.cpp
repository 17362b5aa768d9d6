#include "services/GameStateHistory.h"

#include "core/GameStateMachine.h"
#include "platform/devconsole/DevConsole.h"
#include "platform/engine/SceneManager.h"
#include "platform/scene/Scene.h"

namespace vesk {

void GameStateHistory::StateHistory(std::vector<std::string>& out) const {
    if (!scenes_) return;
    const GameStateMachine* machine = scenes_->ActiveScene().FindObjectOfType<GameStateMachine>();
    if (!machine) return;
    for (const auto& state : machine->StatesForEditor()) out.push_back(state->ToString());
}

void GameStateHistory::Install(const SceneServices& services) {
    static GameStateHistory history;
    history.scenes_ = services.scenes;
    DevConsole::Get().SetStateProvider(&history);
}

} // namespace vesk
