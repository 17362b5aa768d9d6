/*
 * Finds the progression objects of a scene. Each accessor hands its search as a callback to its
 * own function-local static SceneCache, which all callers share and which is asked with the scene
 * on every call.
 */
#include "core/CommonGameplayFacade.h"

#include "core/LazySugar.h"
#include "core/SceneCache.h"
#include "platform/scene/Scene.h"
#include "progression/GameProgressionDatabase.h"
#include "progression/Level.h"
#include "progression/SceneLoader.h"

namespace vesk {

GameProgressionDatabase* CommonGameplayFacade::_db(Scene& scene) {
    static SceneCache<GameProgressionDatabase> cache;
    return cache.Get(scene, [&scene] { return LazySugar::FindLazy<GameProgressionDatabase>(scene); });
}

SceneLoader* CommonGameplayFacade::_sceneLoader(Scene& scene) {
    static SceneCache<SceneLoader> cache;
    return cache.Get(scene, [&scene] { return LazySugar::FindLazy<SceneLoader>(scene); });
}

// Searches with FindObjectOfType rather than FindLazy, and the result is null for a scene without
// a Level.
Level* CommonGameplayFacade::_level(Scene& scene) {
    static SceneCache<Level> cache;
    return cache.Get(scene, [&scene] { return scene.FindObjectOfType<Level>(); });
}

} // namespace vesk
