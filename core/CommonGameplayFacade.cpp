/*
 * Answers requests for a scene's settings and services. Settings come from each class's own
 * Instance, while the routine resolver and main camera go through a SceneCache that is given a
 * lambda to search with. Enemy refreshes are only counted here; the gathering itself is left to
 * whoever compares the count.
 */
#include "core/CommonGameplayFacade.h"

#include "core/CoreSettings.h"
#include "core/GameplaySettings.h"
#include "core/HapticSettings.h"
#include "core/LazySugar.h"
#include "core/MainCameraMark.h"
#include "core/SceneCache.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "core/RoutineResolver.h"

namespace vesk {

GameplaySettings* CommonGameplayFacade::_gameData(const Scene& scene) { return GameplaySettings::Instance(scene); }

CoreSettings* CommonGameplayFacade::_coreData(const Scene& scene) { return CoreSettings::Instance(scene); }

HapticSettings* CommonGameplayFacade::_hapticData(const Scene& scene) { return HapticSettings::Instance(scene); }

RoutineResolver* CommonGameplayFacade::_routineResolver(Scene& scene) {
    // Static, so one cache outlives the call and serves whichever scene is passed next.
    static SceneCache<RoutineResolver> cache;
    return cache.Get(scene, [&scene] { return LazySugar::FindLazy<RoutineResolver>(scene); });
}

Camera* CommonGameplayFacade::_mainCamera(Scene& scene) {
    static SceneCache<Camera> cache;
    return cache.Get(scene, [&scene]() -> Camera* {
        MainCameraMark* mark = scene.FindObjectOfType<MainCameraMark>();
        return mark ? mark->GetComponent<Camera>() : nullptr;
    });
}

namespace {
// A running count instead of a flag lets a reader compare it with the value it last saw, without
// having to reset anything. It is shared by all scenes.
std::uint64_t enemiesRefreshCount = 0;
} // namespace

void CommonGameplayFacade::_refreshEnemies() { ++enemiesRefreshCount; }

std::uint64_t CommonGameplayFacade::EnemiesRefreshCount() { return enemiesRefreshCount; }

} // namespace vesk
