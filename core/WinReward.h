#pragma once

#include <vector>

namespace vesk {

/// One row of the level reward table: from level `fromLevelNumber` on, each level adds `rewardIncrease`.
struct RewardChunk {
    /// Coins added per level while this chunk applies.
    int rewardIncrease = 0;
    /// Level number from which this chunk applies (to every level step at or above it).
    int fromLevelNumber = 0;
};

/// The level reward table held in CoreSettings.winReward.
struct WinReward {
    /// Rows in editor order; a later qualifying row wins over an earlier one.
    std::vector<RewardChunk> _chunks{RewardChunk{50, 0}};
    /// Reward of level zero, coins.
    float _startOffset = 50;
};

} // namespace vesk
