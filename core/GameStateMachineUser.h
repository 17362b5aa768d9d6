#pragma once

#include "core/GameStateMachine.h"
#include "core/SmartScript.h"

namespace vesk {

/// Base of every component that reacts to game states: switching it on subscribes its nine hooks
/// to the scene's GameStateMachine, with its object as owner. In the default mode the hooks stay
/// subscribed while it is off and each switch-on adds another set; in the optimized mode
/// switching it off removes every subscription of its object.
class GameStateMachineUser : public SmartScript {
public:
    /// Subscribes all hooks (BindCallbacks). Overrides run this first to keep the hooks.
    void OnEnable() override;
    /// Optimized mode: removes every subscription owned by this component's object.
    void OnDisable() override;

    /// A CustomStateA was accepted.
    virtual void OnCustomStateA() {}
    /// A CustomStateB was accepted.
    virtual void OnCustomStateB() {}
    /// A CustomStateC was accepted.
    virtual void OnCustomStateC() {}
    /// A RunningState was accepted.
    virtual void OnGameRun() {}
    /// A PauseState was accepted.
    virtual void OnGamePause() {}
    /// A WinState was accepted; OnGameFinish follows.
    virtual void OnGameWin() {}
    /// A LoseState was accepted; OnGameFinish follows.
    virtual void OnGameLose() {}
    /// A SceneLoading was accepted: the scene is about to be reloaded.
    virtual void OnPostgame() {}
    /// A WinState or a LoseState was accepted, right after OnGameWin or OnGameLose.
    virtual void OnGameFinish() {}

protected:
    /// Subscribes run, pause, win, lose, postgame, finish (win then lose), custom A, B, C.
    void BindCallbacks();
    /// Subscribes `action` under each of the classes with this component's object as owner.
    /// Throws Error when the scene has no GameStateMachine and none may be created.
    template <class... TStates>
    void On(const GameStateMachine::Action& action) {
        GameStateMachine& machine = Machine();
        machine.On<TStates...>(action, &GetGameObject());
    }

private:
    using Hook = void (GameStateMachineUser::*)();

    // The machine subscribed to, remembered so that switching off never creates one.
    GameStateMachine& Machine();
    GameStateMachine::Action Call(Hook hook);

    Ref<GameStateMachine> machine_;
};

} // namespace vesk
