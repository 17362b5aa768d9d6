#include "progression/SceneLoader.h"

#include <algorithm>
#include <exception>

#include "core/CommonGameplayFacade.h"
#include "core/CoreSettings.h"
#include "core/GameStateMachine.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/log/Log.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TweenManager.h"

namespace vesk {

namespace {

void RequestLoad(const SceneServices& services, const std::string& sceneName, bool clearTweens) {
    if (clearTweens) services.GetTweens().KillAll();
    services.GetScenes().LoadScene(sceneName);
}

// A task, not a routine of the loader: switching the loader's object off does not cancel the load.
// A loader destroyed meanwhile means its scene is already gone; the load is then dropped.
// The services belong to the engine, which outlives its tasks.
Routine LoadAfterDelay(const SceneServices& services, Ref<SceneLoader> loader, std::string sceneName, float delay,
                       bool clearTweens) {
    co_await WaitSeconds{delay};
    if (!loader) co_return;
    RequestLoad(services, sceneName, clearTweens);
}

void PushSceneLoading(Scene& scene) {
    GameStateMachine* machine = CommonGameplayFacade::_stateMachine(scene);
    if (!machine) {
        Log::Error("SceneLoader: the scene has no GameStateMachine; SceneLoading is not announced");
        return;
    }
    // In the optimized mode a failing subscriber reaches the caller; the load must still go on,
    // since this loader ignores every later request.
    try {
        machine->Push<SceneLoading>(false);
    } catch (const std::exception& e) {
        Log::Error(std::string("SceneLoader: a SceneLoading subscriber failed: ") + e.what());
    }
}

// The load settings; a broken CoreSettings file is reported and the defaults of a new asset are
// used, so that the scene can still be left.
const CoreSettings& Settings(const Scene& scene) {
    try {
        return CoreSettings::InstanceOrDefaults(scene);
    } catch (const std::exception& e) {
        Log::Error(std::string("SceneLoader uses the default load settings, CoreSettings could not be read: ") + e.what());
        static const CoreSettings defaults;
        return defaults;
    }
}

} // namespace

std::string SceneLoader::CurrentSceneName(const Scene& scene) { return scene.Services().GetScenes().ActiveSceneName(); }

int SceneLoader::CountOfLevelsInGame(const Scene& scene) {
    return std::max(0, scene.Services().GetScenes().SceneCount() - 1);
}

void SceneLoader::ReloadCurrentScene() { LoadScene(CurrentSceneName(GetGameObject().GetScene())); }

void SceneLoader::LoadScene(const std::string& sceneName) {
    if (_isSceneLoading) return;
    _isSceneLoading = true;
    Scene& scene = GetGameObject().GetScene();
    const SceneServices& services = scene.Services();
    if (!CommonGameplayFacade::_level(scene)) {
        services.GetScenes().LoadScene(sceneName);
        return;
    }
    PushSceneLoading(scene);
    const CoreSettings& settings = Settings(scene);
    if (settings.nextLevelLoadDelay > 0) {
        RunTask(scene, LoadAfterDelay(services, Ref<SceneLoader>(this), sceneName, settings.nextLevelLoadDelay,
                                      settings.clearTweensOnSceneExit));
        return;
    }
    RequestLoad(services, sceneName, settings.clearTweensOnSceneExit);
}

void SceneLoader::LoadLevel(int levelNumber) {
    if (levelNumber <= 0) {
        Log::Error(kLevelBelowOneMessage);
        levelNumber = 1;
    }
    const int count = CountOfLevelsInGame(GetGameObject().GetScene());
    if (levelNumber > count) {
        Log::Error(kLevelAboveCountMessage);
        levelNumber = 1;
    }
    if (count < 1) {
        Log::Error("SceneLoader: the build list (scenes/build.json) holds no level scene after the first scene; "
                   "no level is loaded");
        return;
    }
    // Index 0 of the build list is the first scene, so level n is the scene at index n.
    LoadScene(GetGameObject().GetScene().Services().GetScenes().BuildList()[static_cast<size_t>(levelNumber)]);
}

} // namespace vesk
