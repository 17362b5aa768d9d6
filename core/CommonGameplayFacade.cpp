#include "core/CommonGameplayFacade.h"

#include "core/CoreSettings.h"
#include "core/GameplaySettings.h"
#include "core/HapticSettings.h"
#include "core/LazySugar.h"
#include "core/MainCameraMark.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "core/RoutineResolver.h"

namespace vesk {

GameplaySettings* CommonGameplayFacade::_gameData() { return GameplaySettings::Instance(); }

CoreSettings* CommonGameplayFacade::_coreData() { return CoreSettings::Instance(); }

HapticSettings* CommonGameplayFacade::_hapticData() { return HapticSettings::Instance(); }

RoutineResolver* CommonGameplayFacade::_routineResolver() {
    // Outlives scene loads: the previous scene's resolver reads as gone and is found again.
    static Ref<RoutineResolver> cache;
    if (!cache) cache = LazySugar::FindLazy<RoutineResolver>();
    return cache.Get();
}

Camera* CommonGameplayFacade::_mainCamera() {
    static Ref<Camera> cache;
    if (!cache) {
        if (MainCameraMark* mark = Engine::Get().ActiveScene().FindObjectOfType<MainCameraMark>()) cache = mark->GetComponent<Camera>();
    }
    return cache.Get();
}

namespace {
std::uint64_t enemiesRefreshCount = 0;
} // namespace

void CommonGameplayFacade::_refreshEnemies() { ++enemiesRefreshCount; }

std::uint64_t CommonGameplayFacade::EnemiesRefreshCount() { return enemiesRefreshCount; }

} // namespace vesk
