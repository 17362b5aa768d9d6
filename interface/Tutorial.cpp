#include "interface/Tutorial.h"

#include <memory>

#include "core/CommonGameplayFacade.h"
#include "core/GameState.h"
#include "core/GameStateMachine.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"

namespace vesk {

void Tutorial::Update() {
    if (Engine::Get().GetInput().AnyKey()) Confirm();
}

void Tutorial::Confirm() {
    if (_pushRunState)
        if (GameStateMachine* machine = CommonGameplayFacade::_stateMachine())
            machine->Push(std::make_shared<RunningState>(), false);
    Destroy(GetGameObject());
}

} // namespace vesk
