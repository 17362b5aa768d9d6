#include "ride/ReleaseFingerTutorial.h"

#include "core/CommonGameplayFacade.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "ride/Player.h"
#include "utilities/VeskInput.h"
#include "utilities/VeskTime.h"

namespace vesk {

namespace {
float GameTime(const Scene& scene) { return static_cast<float>(scene.Services().GetTime().GameTime()); }
} // namespace

void ReleaseFingerTutorial::OnEnable() {
    EaseTimeScale(1.0f, _slowMoTo);
    if (Player* player = CommonGameplayFacade::_player(GetGameObject().GetScene())) {
        player->canGoHill = false;
    } else if (!reportedNoPlayer_) {
        reportedNoPlayer_ = true;
        Log::Error("ReleaseFingerTutorial on " + Name() + ": the scene has no Player");
    }
    _timeOfEnable = GameTime(GetGameObject().GetScene());
}

void ReleaseFingerTutorial::Update() {
    Scene& scene = GetGameObject().GetScene();
    if (!VeskInput::IsMouseReleased(scene) && GameTime(scene) - _timeOfEnable <= kMaxShowTime) return;
    if (Player* player = CommonGameplayFacade::_player(scene)) player->canGoHill = true;
    // From where the scale is: a lift before the easing in ended starts the way back there.
    EaseTimeScale(VeskTime::TimeScale(scene.Services()), 1.0f);
    GetGameObject().SetActive(false);
}

void ReleaseFingerTutorial::EaseTimeScale(float from, float to) {
    // Two easings at once would fight over the time scale; the newer one wins. The tween is not
    // linked to this object: the way back must finish after the object switches off.
    timeScaleTween_.Kill();
    const SceneServices& services = GetGameObject().GetScene().Services();
    timeScaleTween_ = services.GetTweens().Value(from, to, _slowMoLerp,
                                                 [&services](float v) { VeskTime::SetTimeScale(services, v); });
}

} // namespace vesk
