/*
 * Supplies the ride's player and enemy lookups for the shared facade, keeping results in function
 * statics to avoid searching the scene on every call.
 */
#include "core/CommonGameplayFacade.h"

#include "core/SceneCache.h"
#include "platform/scene/Scene.h"
#include "ride/Enemy.h"
#include "ride/Player.h"

namespace vesk {

Player* CommonGameplayFacade::_player(Scene& scene) {
    static SceneCache<Player> cache;
    return cache.Get(scene, [&scene] { return scene.FindObjectOfType<Player>(); });
}

const std::vector<Ref<Transform>>& CommonGameplayFacade::_enemies(const Scene& scene) {
    static std::vector<Ref<Transform>> cache;
    static std::uint64_t sceneSerial = 0;
    static std::uint64_t refreshCount = 0;
    // A different scene or a changed refresh count rebuilds the list; callers holding the returned
    // reference see its contents replaced.
    if (sceneSerial != scene.Serial() || refreshCount != EnemiesRefreshCount()) {
        sceneSerial = scene.Serial();
        refreshCount = EnemiesRefreshCount();
        cache.clear();
        for (Enemy* enemy : scene.FindObjectsOfType<Enemy>()) cache.emplace_back(&enemy->GetTransform());
    }
    return cache;
}

} // namespace vesk
