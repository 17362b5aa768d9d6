#include "core/CommonGameplayFacade.h"

#include "platform/engine/Engine.h"
#include "platform/scene/Scene.h"
#include "ride/Enemy.h"
#include "ride/Player.h"

namespace vesk {

// The cache outlives scene loads: the previous scene's player reads as gone and is found again.
Player* CommonGameplayFacade::_player() {
    static Ref<Player> cache;
    if (!cache) cache = Engine::Get().ActiveScene().FindObjectOfType<Player>();
    return cache.Get();
}

const std::vector<Ref<Transform>>& CommonGameplayFacade::_enemies() {
    static std::vector<Ref<Transform>> cache;
    static std::uint64_t sceneSerial = 0;
    static std::uint64_t refreshCount = 0;
    const Scene& scene = Engine::Get().ActiveScene();
    if (sceneSerial != scene.Serial() || refreshCount != EnemiesRefreshCount()) {
        sceneSerial = scene.Serial();
        refreshCount = EnemiesRefreshCount();
        cache.clear();
        for (Enemy* enemy : scene.FindObjectsOfType<Enemy>()) cache.emplace_back(&enemy->GetTransform());
    }
    return cache;
}

} // namespace vesk
