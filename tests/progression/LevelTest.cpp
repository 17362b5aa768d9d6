/*
 * Checks how a scene gets its level number, either parsed from the scene's name or set on a Level
 * component, and how that number is compared with the build list to tell whether a level is the
 * last one.
 */
#include <gtest/gtest.h>

#include "progression/Level.h"
#include "progression/SceneLoader.h"
#include "tests/progression/ProgressionFixture.h"

namespace vesk {
namespace {

struct NameCase {
    const char* name;
    int number;
};

class SceneNumberOf : public ::testing::TestWithParam<NameCase> {};

// The whole piece must be an int, though one plus sign and leading zeros are allowed. A name
// without an underscore is parsed whole, so "7" gives 7. A space, a trailing letter, a second sign
// or a value too big for int gives -1.
TEST_P(SceneNumberOf, ParsesThePieceAfterTheLastUnderscore) {
    EXPECT_EQ(Level::SceneNumberOf(GetParam().name), GetParam().number);
}

INSTANTIATE_TEST_SUITE_P(Names, SceneNumberOf,
                         ::testing::Values(NameCase{"Level_3", 3}, NameCase{"Game_1_12", 12}, NameCase{"7", 7},
                                           NameCase{"Level_+4", 4}, NameCase{"Level_007", 7}, NameCase{"Menu", -1},
                                           NameCase{"Level_", -1}, NameCase{"Level_3a", -1}, NameCase{"Level_ 3", -1},
                                           NameCase{"Level_+-3", -1}, NameCase{"Level_99999999999", -1},
                                           NameCase{"", -1}));

class LevelTest : public test::ProgressionFixture {};

TEST_F(LevelTest, ActiveSceneNumberValidityAndPath) {
    // The scene holds no Level object, so the 4 can only come from its name.
    Write("scenes/Level_4.json", R"({"objects": []})");
    engine->Scenes().LoadSceneNow("Level_4");
    EXPECT_EQ(Level::ActiveSceneNumber(engine->ActiveScene()), 4);
    EXPECT_TRUE(Level::IsValid(engine->ActiveScene()));
    EXPECT_EQ(Level::ActiveScenePath(engine->ActiveScene()), "scenes/Level_4.json");
    engine->Scenes().LoadEmpty("Menu");
    EXPECT_EQ(Level::ActiveSceneNumber(engine->ActiveScene()), -1);
    EXPECT_FALSE(Level::IsValid(engine->ActiveScene()));
}

TEST_F(LevelTest, LastLevelIsTheLastSceneOfTheBuildList) {
    engine->Scenes().SetBuildList({"Start", "Level_1", "Level_2"});
    // The first scene of the list is not counted as a level: three entries give two levels. Number
    // 2 is therefore the last, and its next number is 3 although no such scene exists.
    EXPECT_EQ(SceneLoader::CountOfLevelsInGame(engine->ActiveScene()), 2);
    Level& level = AddConfigured<Level>("Level", [](Level& l) { l._sceneNumber = 2; });
    EXPECT_TRUE(level.IsLast());
    EXPECT_EQ(level.GetNextSceneNumber(), 3);
    level._sceneNumber = 1;
    EXPECT_FALSE(level.IsLast());
    EXPECT_EQ(CommonGameplayFacade::_level(engine->ActiveScene()), &level);
}

TEST_F(LevelTest, EmptyBuildListHasNoLevelsSoAMenuIsNotTheLast) {
    engine->Scenes().SetBuildList({});
    // Taking one off an empty list would give -1, the same number a name like "Menu" yields; the
    // count stops at 0 so the two cannot match.
    EXPECT_EQ(SceneLoader::CountOfLevelsInGame(engine->ActiveScene()), 0);
    EXPECT_FALSE(AddConfigured<Level>("Menu").IsLast());
}

} // namespace
} // namespace vesk
