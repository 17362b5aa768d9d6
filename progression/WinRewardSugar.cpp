#include "progression/WinRewardSugar.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "progression/GameProgressionDatabase.h"

namespace vesk {

float WinRewardSugar::GetRewardForCurrentLevel(Scene& scene, const WinReward& table, int level) {
    if (level == -1) level = GameProgressionDatabase::CurrentPassedLevels(scene);
    return RewardForLevel(table, level);
}

float WinRewardSugar::RewardForLevel(const WinReward& table, int level) {
    if (level <= 0) return table._startOffset;
    // Chunk j decides the steps i with fromLevelNumber_j <= i that no later chunk qualifies for,
    // i.e. i below the smallest fromLevelNumber of the chunks after it. Walking from the back
    // keeps that minimum, so each chunk's share is one multiplication. 64-bit sums stay exact.
    int64_t sum = 0;
    int64_t laterFrom = std::numeric_limits<int64_t>::max();
    for (auto it = table._chunks.rbegin(); it != table._chunks.rend(); ++it) {
        const int64_t first = std::max<int64_t>(it->fromLevelNumber, 1);
        const int64_t last = std::min<int64_t>(level, laterFrom - 1);
        if (last >= first) sum += static_cast<int64_t>(it->rewardIncrease) * (last - first + 1);
        laterFrom = std::min<int64_t>(laterFrom, it->fromLevelNumber);
    }
    return static_cast<float>(static_cast<double>(table._startOffset) + static_cast<double>(sum));
}

} // namespace vesk
