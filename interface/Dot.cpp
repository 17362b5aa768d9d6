#include "interface/Dot.h"

#include "animation/TweenSugar.h"
#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"

namespace vesk {

namespace {
float GameTime() { return static_cast<float>(Engine::Get().GetTime().GameTime()); }
} // namespace

void Dot::Start() {
    _timeSinceStart = GameTime();
    started_ = true;
}

void Dot::SetIsFilled(bool filled) {
    GameObject* shown = (filled ? _onBody : _offBody).Get();
    GameObject* hidden = (filled ? _offBody : _onBody).Get();
    if (hidden) hidden->SetActive(false);
    if (!shown) return;
    shown->SetActive(true);
    if (started_ && GameTime() - _timeSinceStart >= kQuietTime) TweenSugar::PunchUI(shown->GetTransform());
}

} // namespace vesk
