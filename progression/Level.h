#pragma once

#include <string>
#include <string_view>

#include "core/GameStateMachineUser.h"
#include "core/TrackableValue.h"

namespace vesk {

/// The per-scene record of the level played in it: its scene number, reward multiplier and reward.
class Level : public GameStateMachineUser {
public:
    /// Editor-set scene number; -1 marks a scene that is not a level (a menu).
    int _sceneNumber = -1;
    /// Factor applied to Reward; 1 unless the scene changes it.
    TrackableValue<float> RewardMultiplier{1.0f};

    /// _sceneNumber.
    int SceneNumber() const { return _sceneNumber; }
    /// This is the last level scene of the build list.
    bool IsLast() const;
    /// Coins the win of this level pays: the reward table's value for the current PassedLevels
    /// times RewardMultiplier. Evaluated at each access.
    float Reward();
    /// _sceneNumber + 1.
    int GetNextSceneNumber() const { return _sceneNumber + 1; }

    /// The number after the last "_" of the name of the scene active in `scene`'s engine, or -1
    /// when that piece is not a decimal integer.
    static int ActiveSceneNumber(const Scene& scene);
    /// ActiveSceneNumber is not -1.
    static bool IsValid(const Scene& scene) { return ActiveSceneNumber(scene) != -1; }
    /// The asset path of the scene active in `scene`'s engine ("scenes/Level_3.json"); empty for
    /// a scene built in code.
    static std::string ActiveScenePath(const Scene& scene);

    /// The number after the last "_" of `sceneName`, or -1 when that piece is not a decimal integer
    /// (an optional sign, then digits only, within the int range).
    static int SceneNumberOf(std::string_view sceneName);
};

} // namespace vesk
