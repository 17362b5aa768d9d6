/*
 * Subscribes once at Start to the scene's SceneLoading state, and each time that is pushed
 * schedules a tween-manager call that switches the fade-out object on. Without a state machine
 * nothing is subscribed, so FadeOut runs only if called directly.
 */
#include "progression/SceneTransitionAnimations.h"

#include "core/CommonGameplayFacade.h"
#include "core/CoreSettings.h"
#include "core/GameStateMachine.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TweenManager.h"

namespace vesk {

void SceneTransitionAnimations::Start() {
    GameStateMachine* machine = CommonGameplayFacade::_stateMachine(GetGameObject().GetScene());
    if (!machine) {
        Log::Error("SceneTransitionAnimations '" + Name() + "': the scene has no GameStateMachine; no fade-out");
        return;
    }
    // No owner: the subscription outlives this component, so the callback checks that it is alive.
    machine->On<SceneLoading>([self = Ref<SceneTransitionAnimations>(this)] {
        if (SceneTransitionAnimations* animations = self.Get()) animations->FadeOut();
    });
}

void SceneTransitionAnimations::FadeOut() {
    if (!_fadeOut) return;
    const float delay = CoreSettings::InstanceOrDefaults(GetGameObject().GetScene()).nextLevelLoadDelay;
    // The callback holds the target rather than this component and tests it again, since the
    // object may be gone when the delay ends.
    GetGameObject().GetScene().Services().GetTweens().DelayedCall(
        delay,
        [fadeOut = _fadeOut] {
            if (GameObject* target = fadeOut.Get()) target->SetActive(true);
        },
        true);
}

} // namespace vesk
