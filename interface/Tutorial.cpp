/*
 * Polls input on each update and lets Confirm end the overlay, pushing the running state first if
 * asked.
 */
#include "interface/Tutorial.h"

#include <memory>

#include "core/CommonGameplayFacade.h"
#include "core/GameState.h"
#include "core/GameStateMachine.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"

namespace vesk {

void Tutorial::Update() {
    if (GetGameObject().GetScene().Services().GetInput().AnyKey()) Confirm();
}

void Tutorial::Confirm() {
    // Without a state machine the push is skipped, but the overlay is still destroyed.
    if (_pushRunState)
        if (GameStateMachine* machine = CommonGameplayFacade::_stateMachine(GetGameObject().GetScene()))
            machine->Push(std::make_shared<RunningState>(), false);
    Destroy(GetGameObject());
}

} // namespace vesk
