#include "core/CommonGameplayFacade.h"

#include "platform/engine/Engine.h"
#include "platform/scene/Scene.h"
#include "ride/Player.h"

namespace vesk {

// The cache outlives scene loads: the previous scene's player reads as gone and is found again.
Player* CommonGameplayFacade::_player() {
    static Ref<Player> cache;
    if (!cache) cache = Engine::Get().ActiveScene().FindObjectOfType<Player>();
    return cache.Get();
}

} // namespace vesk
