/*
 * Checks a win reward made of a start offset plus one increase per level step: first on fixed
 * cases, then against a plain loop on random tables, and last through the settings, the saved
 * progress and a Level. Each step from 1 up to the level takes the increase of the last listed
 * chunk whose start it has reached, so the order of the list matters.
 */
#include <gtest/gtest.h>

#include <climits>
#include <random>

#include "core/CoreSettings.h"
#include "progression/GameProgressionDatabase.h"
#include "progression/Level.h"
#include "progression/WinRewardSugar.h"
#include "tests/progression/ProgressionFixture.h"

namespace vesk {
namespace {

struct RewardCase {
    std::vector<RewardChunk> chunks;
    float startOffset;
    int level;
    float reward;
};

class RewardTable : public ::testing::TestWithParam<RewardCase> {};

TEST_P(RewardTable, SumsTheIncreaseOfTheLastQualifyingChunkPerStep) {
    const RewardCase& c = GetParam();
    EXPECT_EQ(WinRewardSugar::RewardForLevel(WinReward{c.chunks, c.startOffset}, c.level), c.reward);
}

const std::vector<RewardChunk> kNewRecord{{50, 0}};

// With chunks {10, 0} and {20, 5} at level 6, steps 1 to 4 add 10 and steps 5 and 6 add 20: 50 +
// 40 + 40 = 130. In reverse order {10, 0} comes last and wins at every step: 50 + 60 = 110. Levels
// below 1 take no step, so even INT_MIN yields the bare offset.
INSTANTIATE_TEST_SUITE_P(
    Examples, RewardTable,
    ::testing::Values(RewardCase{kNewRecord, 50, 0, 50}, RewardCase{kNewRecord, 50, 1, 100},
                      RewardCase{kNewRecord, 50, 2, 150}, RewardCase{kNewRecord, 50, 5, 300},
                      RewardCase{{{10, 0}, {20, 5}}, 50, 6, 130}, RewardCase{{{20, 5}, {10, 0}}, 50, 6, 110},
                      RewardCase{{{20, 5}}, 50, 4, 50}, RewardCase{{{20, 5}}, 50, 7, 110},
                      RewardCase{kNewRecord, 50, -2, 50}, RewardCase{kNewRecord, 50, INT_MIN, 50},
                      RewardCase{{}, 50, 0, 50}, RewardCase{{}, 50, 7, 50}, RewardCase{{}, 12.5f, 100000, 12.5f},
                      RewardCase{kNewRecord, 50, INT_MAX, 50.0f + 50.0f * static_cast<float>(INT_MAX)}));

// The definition, step by step.
float ReferenceReward(const WinReward& table, int level) {
    // The increases are integers, so this sum is exact and the results can be compared for
    // equality.
    double result = table._startOffset;
    for (int i = 1; i <= level; ++i) {
        int increase = 0;
        for (const RewardChunk& chunk : table._chunks)
            if (chunk.fromLevelNumber <= i) increase = chunk.rewardIncrease;
        result += increase;
    }
    return static_cast<float>(result);
}

TEST(RewardTableProperty, MatchesTheStepByStepDefinitionOnRandomTables) {
    std::mt19937 rng(1234);
    // The ranges reach past the edges on purpose: chunks that start before step 1, levels beyond
    // the last possible start, negative levels and empty tables. The fixed seed makes a failing
    // trial repeatable.
    std::uniform_int_distribution<int> size(0, 6), from(-3, 40), increase(-20, 100), level(-3, 60);
    for (int trial = 0; trial < 2000; ++trial) {
        WinReward table{{}, static_cast<float>(increase(rng))};
        for (int n = size(rng); n > 0; --n) table._chunks.push_back({increase(rng), from(rng)});
        const int l = level(rng);
        ASSERT_EQ(WinRewardSugar::RewardForLevel(table, l), ReferenceReward(table, l)) << "trial " << trial;
    }
}

class LevelRewardTest : public test::ProgressionFixture {};

TEST_F(LevelRewardTest, DefaultLevelIsTheCurrentPassedLevelsAndLevelRewardAppliesTheMultiplier) {
    Write("settings/CoreSettings.json",
          R"({"winReward": {"_chunks": [{"rewardIncrease": 10, "fromLevelNumber": 0}, {"rewardIncrease": 20, "fromLevelNumber": 5}], "_startOffset": 50}})");
    Restart();
    store().SetInt(kSaveStore, "PassedLevels", 6);
    const WinReward& table = CommonGameplayFacade::_coreData(engine->ActiveScene())->winReward;
    EXPECT_EQ(WinRewardSugar::GetRewardForCurrentLevel(engine->ActiveScene(), table), 130);
    // An explicit level takes the place of the saved 6: 50 + 2 * 10 = 70.
    EXPECT_EQ(WinRewardSugar::GetRewardForCurrentLevel(engine->ActiveScene(), table, 2), 70);
    Level& level = AddConfigured<Level>("Level");
    EXPECT_EQ(level.Reward(), 130);
    // The multiplier covers the offset too: 130 * 1.5 = 195 here, and 50 * 1.5 = 75 once no level
    // is passed.
    level.RewardMultiplier.SetValue(1.5f);
    EXPECT_EQ(level.Reward(), 195);
    CommonGameplayFacade::_db(engine->ActiveScene())->PassedLevels.SetValue(0);
    EXPECT_EQ(level.Reward(), 75) << "evaluated at each access";
}

TEST_F(LevelRewardTest, WithoutCoreSettingsTheNewRecordTableApplies) {
    store().SetInt(kSaveStore, "PassedLevels", 5);
    EXPECT_EQ(AddConfigured<Level>("Level").Reward(), 300);
}

} // namespace
} // namespace vesk
