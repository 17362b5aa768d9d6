#pragma once

#include <string>

#include "core/ILazy.h"
#include "core/SmartScript.h"

namespace vesk {

/// The scene service that reloads the current scene or loads a level scene. Each instance
/// accepts one load; later requests are ignored, so a scene is left exactly once.
class SceneLoader : public SmartScript, public ILazy {
public:
    /// Error logged for a level number below 1.
    static constexpr const char* kLevelBelowOneMessage = "You tried to load level with number less than 1! I wll load level 1";
    /// Error logged for a level number above CountOfLevelsInGame.
    static constexpr const char* kLevelAboveCountMessage =
        "You tried to load level more than count of levels in game! I will load 1 level";

    /// A load has been started by this instance.
    bool _isSceneLoading = false;

    /// The name of the scene active in the engine of `scene`.
    static std::string CurrentSceneName(const Scene& scene);
    /// Level scenes in the build list of `scene`'s engine: its length minus the first scene,
    /// never below 0.
    static int CountOfLevelsInGame(const Scene& scene);

    /// LoadScene(CurrentSceneName(scene of this loader)).
    void ReloadCurrentScene();
    /// In a scene with a Level: pushes SceneLoading, waits CoreSettings.nextLevelLoadDelay seconds
    /// of game time when it is above 0, kills every tween when CoreSettings.clearTweensOnSceneExit,
    /// then asks for `sceneName` to replace the scene at the end of that frame. Without a Level the
    /// load is asked for at once. Ignored once this instance has started a load.
    void LoadScene(const std::string& sceneName);
    /// Loads level `levelNumber` (1..CountOfLevelsInGame), the scene at that index of the build
    /// list, through LoadScene. A number out of range logs an error and loads level 1 instead; a
    /// build list without level scenes logs an error and loads nothing.
    void LoadLevel(int levelNumber);
};

} // namespace vesk
