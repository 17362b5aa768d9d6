/*
 * Keeps one list of member references shared by all hubs and erases the null ones in the update
 * step, which OnEnable subscribes on the scene's state machine.
 */
#include "core/PausablesHub.h"

#include "core/GameStateMachine.h"
#include "core/LazySugar.h"
#include "core/PausablesMember.h"
#include "platform/base/Error.h"
#include "platform/scene/GameObject.h"

namespace vesk {

std::vector<Ref<PausablesMember>>& PausablesHub::List() {
    static std::vector<Ref<PausablesMember>> pausables;
    return pausables;
}

void PausablesHub::OnEnable() {
    GameStateMachine* machine = LazySugar::FindLazy<GameStateMachine>(GetGameObject().GetScene());
    // Thrown before anything is stored or subscribed, so a failed enable leaves the hub as it was.
    if (!machine) throw Error("GameStateMachine NOT found for " + GetGameObject().Name() + "!");
    _gameStateMachine = machine;
    // The callback holds a Ref instead of a bare pointer, so a call after the hub's destruction
    // does nothing.
    machine->On<GameState>(
        [self = Ref<PausablesHub>(this)] {
            if (PausablesHub* hub = self.Get()) hub->UpdatePausablesActivityAccordingToState();
        },
        &GetGameObject());
}

GameStateMachine* PausablesHub::StateMachine() const { return _gameStateMachine.Get(); }

void PausablesHub::AddPausable(PausablesMember& member) { List().emplace_back(&member); }

void PausablesHub::UpdatePausablesActivityAccordingToState() {
    std::erase_if(List(), [](const Ref<PausablesMember>& m) { return !m; });
}

} // namespace vesk
