#pragma once

#include "core/WinReward.h"

namespace vesk {

class Scene;

/// The level reward table's arithmetic. It lives beside the progression database because the
/// default level is the current PassedLevels.
struct WinRewardSugar {
    /// reward(level) for `level`, or for the current PassedLevels of `scene` when `level` is -1.
    static float GetRewardForCurrentLevel(Scene& scene, const WinReward& table, int level = -1);
    /// _startOffset plus, for every step i from 1 to `level`, the rewardIncrease of the last chunk
    /// (in array order) whose fromLevelNumber <= i, or 0 when none qualifies. A level <= 0 gives
    /// _startOffset. Runs in time linear in the number of chunks, whatever the level.
    static float RewardForLevel(const WinReward& table, int level);
};

} // namespace vesk
