/*
 * Looks up the scene's player once at start and makes its transform the hook's target; without a
 * player it logs the error and marks the missing target as reported.
 */
#include "ride/PlayerHook.h"

#include "core/CommonGameplayFacade.h"
#include "platform/log/Log.h"
#include "ride/Player.h"

namespace vesk {

void PlayerHook::Start() {
    TransformHook::Start();
    Player* player = CommonGameplayFacade::_player(GetGameObject().GetScene());
    if (!player) {
        Log::Error("PlayerHook on '" + Name() + "' found no Player in the scene" +
                   (destroyOnParentNull ? "; its object is destroyed" : "; it stays where it is"));
        reportedNoTarget_ = true;
        return;
    }
    SetTarget(&player->GetTransform());
}

} // namespace vesk
