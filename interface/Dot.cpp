/*
 * Switches between two looks, and punches the shown one once enough game time has passed since
 * Start.
 */
#include "interface/Dot.h"

#include "animation/TweenSugar.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

namespace vesk {

namespace {
float GameTime(const Scene& scene) { return static_cast<float>(scene.Services().GetTime().GameTime()); }
} // namespace

void Dot::Start() {
    _timeSinceStart = GameTime(GetGameObject().GetScene());
    started_ = true;
}

void Dot::SetIsFilled(bool filled) {
    GameObject* shown = (filled ? _onBody : _offBody).Get();
    GameObject* hidden = (filled ? _offBody : _onBody).Get();
    // Runs before the check on the other look, so the old look disappears even when its
    // replacement is missing.
    if (hidden) hidden->SetActive(false);
    if (!shown) return;
    shown->SetActive(true);
    // Started at 12.0, a change at 12.05 stays still and one at 12.2 pops.
    if (started_ && GameTime(GetGameObject().GetScene()) - _timeSinceStart >= kQuietTime)
        TweenSugar::PunchUI(shown->GetTransform());
}

} // namespace vesk
