/*
 * Passes the last played scene number to the scene's SceneLoader once, at start.
 */
#include "progression/LastLevelSceneLoader.h"

#include "core/LazySugar.h"
#include "platform/log/Log.h"
#include "progression/GameProgressionDatabase.h"
#include "progression/SceneLoader.h"

namespace vesk {

void LastLevelSceneLoader::Start() {
    SceneLoader* loader = LazySugar::FindLazy<SceneLoader>(GetGameObject().GetScene());
    if (!loader) {
        Log::Error("LastLevelSceneLoader '" + Name() + "': the scene has no SceneLoader; the last level is not loaded");
        return;
    }
    // The stored number falls back to 1, so a player with no saved progress gets level 1.
    loader->LoadLevel(GameProgressionDatabase::CurrentLastSceneNumber(GetGameObject().GetScene()));
}

} // namespace vesk
