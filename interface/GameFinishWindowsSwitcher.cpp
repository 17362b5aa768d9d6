#include "interface/GameFinishWindowsSwitcher.h"

#include "interface/UISettings.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TweenManager.h"

namespace vesk {

namespace {

void Hide(const Ref<GameObject>& window) {
    if (GameObject* w = window.Get()) w->SetActive(false);
}

// A delayed call of the tween manager in real time, so that a slowed finish does not hold the
// window back. The handle makes a window destroyed meanwhile a no-op.
void ShowAfter(const Ref<GameObject>& window, float delay) {
    if (!window) return;
    window->GetScene().Services().GetTweens().DelayedCall(
        delay, [window] {
            if (GameObject* w = window.Get()) w->SetActive(true);
        },
        true);
}

} // namespace

void GameFinishWindowsSwitcher::OnEnable() {
    Hide(_winWindow);
    Hide(_loseWindow);
    On<WinState>([this] { ShowWinWindowAfterDelay(); });
    On<LoseState>([this] { ShowLoseWindowAfterDelay(); });
}

void GameFinishWindowsSwitcher::ShowWinWindowAfterDelay() {
    ShowAfter(_winWindow, UISettings::InstanceOrDefaults(GetGameObject().GetScene()).winWindowOpenDelay);
}

void GameFinishWindowsSwitcher::ShowLoseWindowAfterDelay() {
    ShowAfter(_loseWindow, UISettings::InstanceOrDefaults(GetGameObject().GetScene()).loseWindowOpenDelay);
}

} // namespace vesk
