#include "core/CommonGameplayFacade.h"

#include "core/LazySugar.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Scene.h"
#include "progression/GameProgressionDatabase.h"
#include "progression/Level.h"
#include "progression/SceneLoader.h"

namespace vesk {

// Each cache outlives scene loads: the previous scene's component reads as gone and is found again.

GameProgressionDatabase* CommonGameplayFacade::_db() {
    static Ref<GameProgressionDatabase> cache;
    if (!cache) cache = LazySugar::FindLazy<GameProgressionDatabase>();
    return cache.Get();
}

SceneLoader* CommonGameplayFacade::_sceneLoader() {
    static Ref<SceneLoader> cache;
    if (!cache) cache = LazySugar::FindLazy<SceneLoader>();
    return cache.Get();
}

Level* CommonGameplayFacade::_level() {
    static Ref<Level> cache;
    if (!cache) cache = Engine::Get().ActiveScene().FindObjectOfType<Level>();
    return cache.Get();
}

} // namespace vesk
