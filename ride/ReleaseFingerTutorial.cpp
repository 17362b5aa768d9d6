#include "ride/ReleaseFingerTutorial.h"

#include "core/CommonGameplayFacade.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "ride/Player.h"
#include "utilities/VeskInput.h"
#include "utilities/VeskTime.h"

namespace vesk {

namespace {
float GameTime() { return static_cast<float>(Engine::Get().GetTime().GameTime()); }
} // namespace

void ReleaseFingerTutorial::OnEnable() {
    EaseTimeScale(1.0f, _slowMoTo);
    if (Player* player = CommonGameplayFacade::_player()) {
        player->canGoHill = false;
    } else if (!reportedNoPlayer_) {
        reportedNoPlayer_ = true;
        Log::Error("ReleaseFingerTutorial on " + Name() + ": the scene has no Player");
    }
    _timeOfEnable = GameTime();
}

void ReleaseFingerTutorial::Update() {
    if (!VeskInput::IsMouseReleased() && GameTime() - _timeOfEnable <= kMaxShowTime) return;
    if (Player* player = CommonGameplayFacade::_player()) player->canGoHill = true;
    // From where the scale is: a lift before the easing in ended starts the way back there.
    EaseTimeScale(VeskTime::TimeScale(), 1.0f);
    GetGameObject().SetActive(false);
}

void ReleaseFingerTutorial::EaseTimeScale(float from, float to) {
    // Two easings at once would fight over the time scale; the newer one wins. The tween is not
    // linked to this object: the way back must finish after the object switches off.
    timeScaleTween_.Kill();
    timeScaleTween_ = Engine::Get().Tweens().Value(from, to, _slowMoLerp, [](float v) { VeskTime::SetTimeScale(v); });
}

} // namespace vesk
