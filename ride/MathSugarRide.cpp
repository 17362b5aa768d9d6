/*
 * Measures how far a transform is from the scene's player.
 */
#include <limits>

#include "core/CommonGameplayFacade.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "ride/Player.h"
#include "utilities/MathSugar.h"

namespace vesk {

float MathSugar::DistanceToPlayer(const Transform& t) {
    const Player* player = CommonGameplayFacade::_player(t.GetGameObject().GetScene());
    // With no player, infinity fails every test for being within a finite range.
    if (!player) return std::numeric_limits<float>::infinity();
    return DistanceTo(t, player->GetTransform());
}

} // namespace vesk
