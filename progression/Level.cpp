/*
 * Answers questions about the level of a scene: whether it is the last, what a win pays, and which
 * number a scene name carries. The static queries read the engine's active scene, while the others
 * use this component's own fields.
 */
#include "progression/Level.h"

#include <charconv>

#include "core/CoreSettings.h"
#include "platform/scene/Scene.h"
#include "platform/engine/SceneManager.h"
#include "progression/SceneLoader.h"
#include "progression/WinRewardSugar.h"

namespace vesk {

bool Level::IsLast() const { return _sceneNumber == SceneLoader::CountOfLevelsInGame(GetGameObject().GetScene()); }

float Level::Reward() {
    Scene& scene = GetGameObject().GetScene();
    const WinReward& table = CoreSettings::InstanceOrDefaults(scene).winReward;
    return WinRewardSugar::GetRewardForCurrentLevel(scene, table) * RewardMultiplier.Value();
}

int Level::ActiveSceneNumber(const Scene& scene) {
    return SceneNumberOf(scene.Services().GetScenes().ActiveSceneName());
}

std::string Level::ActiveScenePath(const Scene& scene) { return scene.Services().GetScenes().ActiveScenePath(); }

int Level::SceneNumberOf(std::string_view sceneName) {
    // Without an underscore the whole name is parsed, so "Level_3" gives 3, "12" gives 12 and
    // "Menu" gives -1.
    const size_t split = sceneName.rfind('_');
    std::string_view piece = split == std::string_view::npos ? sceneName : sceneName.substr(split + 1);
    // from_chars takes a minus but no plus, so the plus is removed here; "+-3" would then pass as
    // -3, hence the early exit.
    if (!piece.empty() && piece.front() == '+') {
        piece.remove_prefix(1);
        if (!piece.empty() && piece.front() == '-') return -1;
    }
    int number = 0;
    const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), number);
    // Requiring end to reach the end of the piece rejects "3b", which from_chars alone would read
    // as 3.
    if (piece.empty() || error != std::errc() || end != piece.data() + piece.size()) return -1;
    return number;
}

} // namespace vesk
