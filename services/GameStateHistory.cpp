#include "services/GameStateHistory.h"

#include "core/GameStateMachine.h"
#include "platform/devconsole/DevConsole.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Scene.h"

namespace vesk {

void GameStateHistory::StateHistory(std::vector<std::string>& out) const {
    if (!Engine::Exists()) return;
    const GameStateMachine* machine = Engine::Get().ActiveScene().FindObjectOfType<GameStateMachine>();
    if (!machine) return;
    for (const auto& state : machine->StatesForEditor()) out.push_back(state->ToString());
}

void GameStateHistory::Install() {
    static const GameStateHistory history;
    DevConsole::Get().SetStateProvider(&history);
}

} // namespace vesk
