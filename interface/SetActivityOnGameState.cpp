/*
 * Turns each game state callback into delayed switches of that state's object list. The callbacks
 * share Show, which schedules one call per object, so objects with different delays switch
 * independently.
 */
#include "interface/SetActivityOnGameState.h"

#include "interface/Window.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TweenManager.h"

namespace vesk {

void SetActivityOnGameState::OnGameRun() { Show(_onRunning); }

void SetActivityOnGameState::OnGameWin() { Show(_onWin); }

void SetActivityOnGameState::OnGameLose() { Show(_onLose); }

void SetActivityOnGameState::OnGameFinish() { Show(_onGameFinish); }

void SetActivityOnGameState::Show(const std::vector<Ref<GameObject>>& objects) {
    TweenManager& tweens = GetGameObject().GetScene().Services().GetTweens();
    for (const Ref<GameObject>& entry : objects) {
        if (!entry) continue;
        const Window* window = entry->GetComponent<Window>();
        // A Window's own delay replaces _delay; the two are not added.
        const float delay = window ? window->OpenDelay() : _delay;
        // The toggle is copied now, so changing _toggleToActive later does not affect calls
        // already scheduled.
        tweens.DelayedCall(
            delay,
            [target = entry, active = _toggleToActive] {
                if (target) target->SetActive(active);
            },
            true);
    }
}

} // namespace vesk
