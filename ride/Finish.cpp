/*
 * Carries out the win at the finish line in two independent steps, a state push and an object
 * switch.
 */
#include "ride/Finish.h"

#include <memory>

#include "core/CommonGameplayFacade.h"
#include "core/GameState.h"
#include "core/GameStateMachine.h"
#include "platform/log/Log.h"
#include "ride/Player.h"

namespace vesk {

void Finish::OnInteract(Player& /*player*/) {
    if (GameStateMachine* machine = CommonGameplayFacade::_stateMachine(GetGameObject().GetScene()))
        machine->Push(std::make_shared<WinState>(), false);
    else Log::Error("Finish on '" + GetGameObject().Name() + "': no GameStateMachine in the scene; the win is lost");
    // Reached without a state machine too, so the object still switches on.
    if (GameObject* target = _activateOnWin.Get()) target->SetActive(true);
}

} // namespace vesk
