/*
 * Checks which level template a LevelsSwitcher builds when it is switched on and what it remembers
 * for the next scene. The choice rests on three stored values: the passed levels, the last built
 * index and a win flag. After a win a template is chosen from the passed levels; without one the
 * stored index is built again. A normal build stores its index and clears the flag, and a win sets
 * the flag. Tests write templates, seed these values, open a scene and read back the number of the
 * built copy.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/GameplaySettings.h"
#include "progression/GameProgressionDatabase.h"
#include "progression/LevelsSwitcher.h"
#include "progression/SceneLoader.h"
#include "tests/progression/ProgressionFixture.h"
#include "utilities/VeskMath.h"

namespace vesk {
namespace {

class LevelsSwitcherTest : public test::ProgressionFixture {
protected:
    // Both level fields count from 1 while template indices count from 0, so debug 3 means
    // template 2. A debug value of -1 turns the debug choice off.
    struct Setup {
        bool random = true;
        int minRepeat = 1;
        int debug = -1;
    };
    /// A fresh scene with a switcher configured by `setup`; returns the template it built.
    int StartScene(const Setup& setup) {
        // Starts from an empty scene so that no copy from an earlier call is left; BuiltTemplate
        // fails the test when it finds more than one.
        engine->Scenes().LoadEmpty("Game_1");
        switcher = &AddConfigured<LevelsSwitcher>("Levels", [&](LevelsSwitcher& s) {
            s._isRandomOnLoop = setup.random;
            s._minRepeatLevel = setup.minRepeat;
            s._debugCurrentLevel = setup.debug;
        });
        return BuiltTemplate();
    }
    void SetStored(int passed, int lastIndex, bool lastWin) {
        store().SetInt(kSaveStore, "PassedLevels", passed);
        store().SetInt(kSaveStore, "LastShuffledIndexLevels", lastIndex);
        store().SetBool(kSaveStore, "IsLastLevelWinLevels", lastWin);
    }
    // The defaults here and in StoredWin are values the tests do not expect after a build, so a
    // missing key cannot pass for a stored index or a cleared flag.
    int StoredIndex() { return store().GetInt(kSaveStore, "LastShuffledIndexLevels", -100); }
    bool StoredWin() { return store().GetBool(kSaveStore, "IsLastLevelWinLevels", true); }

    LevelsSwitcher* switcher = nullptr;
};

TEST_F(LevelsSwitcherTest, ReloadsBuildTheNextLevelAfterAWinAndTheSameOneOtherwise) {
    WriteTemplates(5);
    Write("scenes/build.json", R"({"scenes": ["Start", "Game_1"]})");
    Write("scenes/Game_1.json", R"({"objects": [
        {"name": "Machine", "components": [{"type": "GameStateMachine"}]},
        {"name": "Db", "components": [{"type": "GameProgressionDatabase"}]},
        {"name": "Loader", "components": [{"type": "SceneLoader"}]},
        {"name": "Level", "components": [{"type": "Level", "_sceneNumber": 1}]},
        {"name": "Levels", "components": [{"type": "LevelsSwitcher"}]}]})");
    // With no delay the reload is requested inside ReloadCurrentScene, so the single frame in the
    // lambda is enough to open the new scene.
    Write("settings/CoreSettings.json", R"({"nextLevelLoadDelay": 0})");
    Restart();
    auto reload = [&](bool win) {
        if (win) machine().Push<WinState>();
        CommonGameplayFacade::_sceneLoader(engine->ActiveScene())->ReloadCurrentScene();
        engine->Frame(1 / 60.0f);
        return BuiltTemplate();
    };

    engine->Scenes().LoadSceneNow("Game_1");
    EXPECT_EQ(BuiltTemplate(), 0);
    EXPECT_FALSE(StoredWin());
    // The win raises the passed levels to 1 and so picks template 1. The reload without a win
    // repeats it, and the next win leads to template 2.
    EXPECT_EQ(reload(true), 1);
    EXPECT_EQ(store().GetInt(kSaveStore, "PassedLevels"), 1);
    EXPECT_EQ(reload(false), 1);
    EXPECT_EQ(reload(true), 2);

    // Quitting mid-level: the next application run replays that level.
    Restart();
    engine->Scenes().LoadSceneNow("Game_1");
    EXPECT_EQ(BuiltTemplate(), 2);
}

// WriteTemplates puts template i at (i, 1, 10) and turns it by 10 * i degrees about y, so the copy
// of template 2 must stand at (2, 1, 10) with 20 degrees.
TEST_F(LevelsSwitcherTest, BuildsACopyAtTheTemplatesPlacementAtTheRoot) {
    WriteTemplates(3);
    SetStored(2, -1, true);
    ASSERT_EQ(StartScene({}), 2);
    const GameObject* copy = scene().Find("Template 2");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetTransform().Parent(), nullptr);
    const Transform& original = CommonGameplayFacade::_gameData(engine->ActiveScene())->levels[2]->GetTransform();
    EXPECT_EQ(copy->GetTransform().Position(), original.Position());
    EXPECT_EQ(copy->GetTransform().Position(), glm::vec3(2, 1, 10));
    EXPECT_NEAR(copy->GetTransform().EulerAngles().y, 20.0f, 1e-3);
    EXPECT_EQ(StoredIndex(), 2);
}

struct CycleCase {
    int minRepeat;
    int passed;
    int index;
};

class LevelsSwitcherCycling : public LevelsSwitcherTest, public ::testing::WithParamInterface<CycleCase> {};

// Below ten passed levels the index equals their number. From ten on, the expected values follow
// passed % (10 - minRepeat + 1) + minRepeat - 1: with minRepeat 2, 17 gives 17 % 9 + 1 = 9 and 18
// gives 0 + 1 = 1, so template 0 no longer comes up.
TEST_P(LevelsSwitcherCycling, LoopsFromTheMinimumRepeatLevel) {
    WriteTemplates(10);
    SetStored(GetParam().passed, 4, true);
    EXPECT_EQ(StartScene({.random = false, .minRepeat = GetParam().minRepeat}), GetParam().index);
    EXPECT_EQ(StoredIndex(), GetParam().index);
}

INSTANTIATE_TEST_SUITE_P(TenTemplates, LevelsSwitcherCycling,
                         ::testing::Values(CycleCase{1, 3, 3}, CycleCase{2, 9, 9}, CycleCase{1, 10, 0},
                                           CycleCase{1, 11, 1}, CycleCase{1, 15, 5}, CycleCase{1, 19, 9},
                                           CycleCase{1, 20, 0}, CycleCase{2, 10, 2}, CycleCase{2, 11, 3},
                                           CycleCase{2, 17, 9}, CycleCase{2, 18, 1}, CycleCase{2, 19, 2}));

// Five passed levels use up the five templates, so the random loop begins. A minimum of 2 rules
// out index 0 and the last built index 4 is skipped, which leaves 1 to 3; many seeds are tried so
// that each of them turns up.
TEST_F(LevelsSwitcherTest, RandomLoopSkipsTemplatesBelowTheMinimumAndTheLastOne) {
    WriteTemplates(5);
    std::set<int> seen;
    for (int seed = 0; seed < 200; ++seed) {
        VeskMath::Seed(seed);
        // Has to be repeated for each seed, because the build in the previous round replaced the
        // stored index.
        SetStored(5, 4, true);
        const int built = StartScene({.random = true, .minRepeat = 2});
        ASSERT_TRUE(built >= 1 && built <= 3) << "seed " << seed << " built " << built;
        EXPECT_EQ(StoredIndex(), built);
        seen.insert(built);
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
}

TEST_F(LevelsSwitcherTest, DebugLevelAlwaysBuildsThatTemplateAndTouchesNoStoredValue) {
    WriteTemplates(5);
    SetStored(1, 0, false);
    for (int run = 0; run < 2; ++run) {
        EXPECT_EQ(StartScene({.debug = 3}), 2);
        // In normal play this win would set the stored flag; with a debug level it must stay
        // false, and the index must keep the seeded 0.
        machine().Push<WinState>();
    }
    EXPECT_EQ(StoredIndex(), 0);
    EXPECT_FALSE(StoredWin());
}

TEST_F(LevelsSwitcherTest, DebugLevelBeyondTheListBuildsARandomTemplateAfterAnError) {
    WriteTemplates(3);
    test::LogCapture log;
    // Debug level 7 means index 6, which a list of three does not have.
    const int built = StartScene({.debug = 7});
    EXPECT_TRUE(built >= 0 && built < 3);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("level index 6 is outside GameplaySettings.levels (3 templates)"), std::string::npos);
}

// The only template is also the last one built. Skipping it would leave nothing to choose, so it
// is played again and the log gets a message that is not an error.
TEST_F(LevelsSwitcherTest, LoopWithNoOtherCandidatePlaysTheOnlyLoopTemplateAgain) {
    WriteTemplates(1);
    SetStored(1, 0, true);
    test::LogCapture log;
    EXPECT_EQ(StartScene({}), 0);
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_TRUE(log.Contains("only template 1 takes part in the loop"));
    EXPECT_EQ(StoredIndex(), 0);
}

TEST_F(LevelsSwitcherTest, StoredIndexOutsideAShrunkListChoosesAfresh) {
    WriteTemplates(5);
    // The cleared win flag asks for a replay of index 7, which five templates cannot offer. The
    // choice is made anew from the two passed levels and gives index 2, again without an error.
    SetStored(2, 7, false);
    test::LogCapture log;
    EXPECT_EQ(StartScene({}), 2);
    EXPECT_TRUE(log.Contains("stored level index 7 is outside GameplaySettings.levels (5 templates)"));
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_EQ(StoredIndex(), 2);
}

// Six passed levels are past the end of the list, and a minimum of 7 leaves none of the five
// templates in the loop. The random replacement must be stored, or a retry would show a different
// level.
TEST_F(LevelsSwitcherTest, UnbuildableCycleIndexFallsBackToARandomTemplateAndStoresIt) {
    WriteTemplates(5);
    SetStored(6, 1, true);
    test::LogCapture log;
    const int built = StartScene({.random = false, .minRepeat = 7});
    EXPECT_TRUE(built >= 0 && built < 5);
    EXPECT_EQ(StoredIndex(), built) << "a retry rebuilds what was built";
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("_minRepeatLevel 7 is above the 5 templates"), std::string::npos);
}

TEST_F(LevelsSwitcherTest, SwitchingOnAgainNeitherBuildsAgainNorForgetsTheWin) {
    WriteTemplates(3);
    StartScene({});
    machine().Push<WinState>();
    ASSERT_TRUE(StoredWin());
    // Switching the object off and on within one scene must not count as a new level. A cleared
    // flag here would make the next scene repeat the level just won.
    switcher->GetGameObject().SetActive(false);
    switcher->GetGameObject().SetActive(true);
    EXPECT_EQ(BuiltTemplate(), 0);
    EXPECT_TRUE(StoredWin());
}

// The container name is appended to both store keys, so a switcher named "Bonus" writes
// LastShuffledIndexBonus and leaves the keys ending in Levels untouched.
TEST_F(LevelsSwitcherTest, ContainerNamesKeepSwitchersApart) {
    WriteTemplates(3);
    engine->Scenes().LoadEmpty("Game_1");
    AddConfigured<LevelsSwitcher>("Bonus", [](LevelsSwitcher& s) { s._uniqueContainerName = "Bonus"; });
    EXPECT_EQ(store().GetInt(kSaveStore, "LastShuffledIndexBonus"), 0);
    EXPECT_EQ(store().GetBool(kSaveStore, "IsLastLevelWinBonus"), false);
    EXPECT_FALSE(store().HasKey(kSaveStore, "LastShuffledIndexLevels"));
}

// No settings file lists any templates here, so there is nothing to build and neither key may
// appear in the store.
TEST_F(LevelsSwitcherTest, NoTemplatesBuildsNothingAndStoresNothing) {
    engine->Scenes().LoadEmpty("Game_1");
    AddConfigured<LevelsSwitcher>("Levels");
    EXPECT_EQ(BuiltTemplate(), -1);
    EXPECT_FALSE(store().HasKey(kSaveStore, "LastShuffledIndexLevels"));
    EXPECT_FALSE(store().HasKey(kSaveStore, "IsLastLevelWinLevels"));
}

} // namespace
} // namespace vesk
