/*
 * Compares positions along x at a fixed frame interval and passes only a changed answer on to the
 * listed objects. Without a player the last state stands, and each later test looks for one again.
 */
#include "ride/SmartCulling.h"

#include <cmath>

#include "core/CommonGameplayFacade.h"
#include "core/GameplaySettings.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "ride/Player.h"

namespace vesk {

void SmartCulling::Start() { FindPlayer(); }

void SmartCulling::FindPlayer() {
    if (Player* player = CommonGameplayFacade::_player(GetGameObject().GetScene()))
        _playerTransform = &player->GetTransform();
}

void SmartCulling::Update() {
    if (GetGameObject().GetScene().Services().GetTime().FrameCount() % kTestEveryFrames != 0) return;
    if (!_playerTransform) FindPlayer();
    const Transform* player = _playerTransform.Get();
    if (!player) return;
    const GameplaySettings& settings = GameplaySettings::InstanceOrDefaults(GetGameObject().GetScene());
    const float d = GetTransform().Position().x - player->Position().x;
    // d is positive ahead of the player. With cullHideSwift -20 and cullDistance 100, d = -10
    // shows and d = -30 hides.
    const bool visible = d > settings.cullHideSwift && std::abs(d) < settings.cullDistance;
    if (visible != _isVisible)
        for (const Ref<GameObject>& cull : _culls)
            if (GameObject* o = cull.Get()) o->SetActive(visible);
    _isVisible = visible;
}

} // namespace vesk
