/*
 * Turns accepted game states into virtual hook calls. Enabling finds the scene's machine,
 * remembers it and subscribes a callback for each hook, owned by this object; disabling asks the
 * remembered machine to drop that object's subscriptions.
 */
#include "core/GameStateMachineUser.h"

#include "core/CommonGameplayFacade.h"
#include "platform/base/Error.h"
#include "platform/scene/GameObject.h"

namespace vesk {

void GameStateMachineUser::OnEnable() { BindCallbacks(); }

void GameStateMachineUser::OnDisable() {
    // Null if no hook was ever bound or the machine is already destroyed; there is then nothing to
    // remove.
    if (GameStateMachine* machine = machine_.Get()) machine->RemoveSubscriber(&GetGameObject());
}

void GameStateMachineUser::BindCallbacks() {
    On<RunningState>(Call(&GameStateMachineUser::OnGameRun));
    On<PauseState>(Call(&GameStateMachineUser::OnGamePause));
    On<WinState>(Call(&GameStateMachineUser::OnGameWin));
    On<LoseState>(Call(&GameStateMachineUser::OnGameLose));
    On<SceneLoading>(Call(&GameStateMachineUser::OnPostgame));
    // Keep this after the win and lose lines: callbacks run in subscription order, so OnGameFinish
    // follows OnGameWin or OnGameLose.
    On<WinState, LoseState>(Call(&GameStateMachineUser::OnGameFinish));
    On<CustomStateA>(Call(&GameStateMachineUser::OnCustomStateA));
    On<CustomStateB>(Call(&GameStateMachineUser::OnCustomStateB));
    On<CustomStateC>(Call(&GameStateMachineUser::OnCustomStateC));
}

GameStateMachine& GameStateMachineUser::Machine() {
    GameStateMachine* machine = CommonGameplayFacade::_stateMachine(GetGameObject().GetScene());
    if (!machine) throw Error("GameStateMachine NOT found for " + GetGameObject().Name() + "!");
    machine_ = machine;
    return *machine;
}

GameStateMachine::Action GameStateMachineUser::Call(Hook hook) {
    // Through a handle: a destroyed user is skipped. Virtual dispatch picks the override.
    return [self = Ref<GameStateMachineUser>(this), hook] {
        if (GameStateMachineUser* user = self.Get()) (user->*hook)();
    };
}

} // namespace vesk
