/*
 * Follows a scene change from the call on SceneLoader to the moment the new scene is active. In a
 * scene with a Level, the loader pushes SceneLoading, waits for nextLevelLoadDelay, ends the
 * running tweens if the settings say so and then asks the scene manager for the load; without a
 * Level it asks at once. The load stays pending until a frame runs, so tests check the request
 * first and the scene name afterwards. The last tests cover components that act on stored
 * progress.
 */
#include <gtest/gtest.h>

#include <optional>

#include "core/GameStateMachineUser.h"
#include "platform/tween/TweenManager.h"
#include "progression/GameProgressionDatabase.h"
#include "progression/HideIfPassedLevelsMoreThan.h"
#include "progression/LastLevelSceneLoader.h"
#include "progression/Level.h"
#include "progression/SceneLoader.h"
#include "tests/progression/ProgressionFixture.h"

namespace vesk {
namespace {

class SceneLoaderTest : public test::ProgressionFixture {
protected:
    void SetUp() override {
        ProgressionFixture::SetUp();
        for (const char* name : {"Start", "Next", "Other", "Game_1", "L_1", "L_2"}) Write(std::string("scenes/") + name + ".json", R"({"objects": []})");
        // "Next", "Other" and "Game_1" are left out of the list on purpose: loading by name works
        // without it, while LoadLevel takes its scenes from it.
        Write("scenes/build.json", R"({"scenes": ["Start", "L_1", "L_2"]})");
        // The base SetUp has already started an engine, before these files existed; a new one is
        // needed to read the build list.
        Restart();
    }
    /// Restarts with `coreSettings` and opens a code-built scene "Game_1", with a Level when asked.
    void StartGame(const std::string& coreSettings, bool withLevel) {
        Write("settings/CoreSettings.json", coreSettings);
        Restart();
        engine->Scenes().LoadEmpty("Game_1");
        machine();
        if (withLevel) AddConfigured<Level>("Level", [](Level& l) { l._sceneNumber = 1; });
        // A long tween that only a scene-exit clearing ends.
        engine->Tweens().Value(0, 1, 100, [](float) {});
    }
    SceneLoader& loader() { return *CommonGameplayFacade::_sceneLoader(engine->ActiveScene()); }
    int SceneLoadingPushes() { return machine().Count<SceneLoading>(); }
};

TEST_F(SceneLoaderTest, WithoutALevelTheLoadIsAskedForAtOnce) {
    StartGame(R"({"nextLevelLoadDelay": 1})", false);
    // The configured delay of one second plays no part, since the scene has no Level: the load is
    // pending as soon as the call returns.
    loader().LoadScene("Next");
    EXPECT_TRUE(engine->Scenes().HasPendingLoad());
    EXPECT_EQ(SceneLoadingPushes(), 0);
    EXPECT_EQ(engine->Tweens().ActiveCount(), 1) << "tweens are left alone";
    engine->Frame(1 / 60.0f);
    EXPECT_EQ(SceneLoader::CurrentSceneName(engine->ActiveScene()), "Next");
}

TEST_F(SceneLoaderTest, NoDelayPushesAndAsksForTheLoadInTheSameCall) {
    StartGame(R"({"nextLevelLoadDelay": 0})", true);
    loader().LoadScene("Next");
    EXPECT_EQ(SceneLoadingPushes(), 1);
    EXPECT_TRUE(engine->Scenes().HasPendingLoad());
    EXPECT_EQ(engine->Tweens().ActiveCount(), 0) << "clearTweensOnSceneExit is on in a new asset";
}

// 0.5 s of game time at half speed takes one real second, or 60 frames. After 54 frames the old
// scene must still be there; 8 more bring the clock to about 0.52 s and the load has gone through.
TEST_F(SceneLoaderTest, DelayIsScaledGameTimeAndTweensStayWhenNotCleared) {
    StartGame(R"({"nextLevelLoadDelay": 0.5, "clearTweensOnSceneExit": false})", true);
    engine->GetTime().SetTimeScale(0.5f);
    loader().LoadScene("Next");
    EXPECT_EQ(SceneLoadingPushes(), 1);
    EXPECT_FALSE(engine->Scenes().HasPendingLoad());
    engine->RunFrames(54); // 0.9 s real, 0.45 s of game time
    EXPECT_EQ(SceneLoader::CurrentSceneName(engine->ActiveScene()), "Game_1");
    engine->RunFrames(8);
    EXPECT_EQ(SceneLoader::CurrentSceneName(engine->ActiveScene()), "Next");
    EXPECT_EQ(engine->Tweens().ActiveCount(), 1);
}

TEST_F(SceneLoaderTest, AfterTheDelayEveryTweenIsKilledBeforeTheLoad) {
    StartGame(R"({"nextLevelLoadDelay": 0.25})", true);
    loader().ReloadCurrentScene();
    // The tween must outlive the call and end only with the delay: 0.25 s is 15 frames, so 16
    // frames pass it.
    EXPECT_EQ(engine->Tweens().ActiveCount(), 1);
    engine->RunFrames(16);
    EXPECT_EQ(engine->Tweens().ActiveCount(), 0);
}

TEST_F(SceneLoaderTest, OnlyTheFirstLoadOfAnInstanceCounts) {
    StartGame(R"({"nextLevelLoadDelay": 0})", true);
    loader().LoadScene("Next");
    // The first call has set _isSceneLoading, so this call and the reload neither push the state
    // again nor replace the pending "Next".
    loader().LoadScene("Other");
    loader().ReloadCurrentScene();
    EXPECT_EQ(SceneLoadingPushes(), 1);
    EXPECT_TRUE(loader()._isSceneLoading);
    engine->Frame(1 / 60.0f);
    EXPECT_EQ(SceneLoader::CurrentSceneName(engine->ActiveScene()), "Next");
}

// Throws from the callback that runs while LoadScene pushes its state. The load is requested after
// that push, so an exception that got out of it would leave the game in the old scene.
class ThrowsOnPostgame : public GameStateMachineUser {
public:
    void OnPostgame() override { throw Error("claim failed"); }
};

TEST_F(SceneLoaderTest, AFailingSubscriberInOptimizedModeDoesNotStopTheLoad) {
    StartGame(R"({"nextLevelLoadDelay": 0, "stateMachineOptimizedMode": true})", true);
    scene().CreateObject("Claim").AddComponent<ThrowsOnPostgame>();
    test::LogCapture log;
    loader().LoadScene("Next");
    EXPECT_TRUE(engine->Scenes().HasPendingLoad());
    EXPECT_TRUE(log.Contains("claim failed"));
}

TEST_F(SceneLoaderTest, ALoaderWhoseSceneWentAwayDuringTheDelayLoadsNothing) {
    StartGame(R"({"nextLevelLoadDelay": 0.2})", true);
    loader().LoadScene("Next");
    // Replaces the scene, and the loader with it, before the 0.2 s (12 frames) are over. The 30
    // frames that follow run well past that point, so a delayed load that outlived its loader
    // would open "Next".
    engine->Scenes().LoadSceneNow("Other");
    engine->RunFrames(30);
    EXPECT_EQ(SceneLoader::CurrentSceneName(engine->ActiveScene()), "Other");
}

// An empty `loaded` means that no scene can be opened. The loader then logs one closing error,
// which the test checks by itself and which is not listed in `errors`.
struct LevelCase {
    std::vector<std::string> buildList;
    int levelNumber;
    std::vector<std::string> errors;
    std::optional<std::string> loaded;
};

class LoadLevelTable : public SceneLoaderTest, public ::testing::WithParamInterface<LevelCase> {};

// A level number is used directly as an index into the build list; index 0 is the start scene, so
// level 2 is the third entry.
TEST_P(LoadLevelTable, ValidatesTheNumberThenLoadsThatBuildListIndex) {
    const LevelCase& c = GetParam();
    engine->Scenes().SetBuildList(c.buildList);
    // "Menu" has no Level, so the load is requested without a delay and one frame is enough to see
    // the result.
    engine->Scenes().LoadEmpty("Menu");
    test::LogCapture log;
    loader().LoadLevel(c.levelNumber);
    std::vector<std::string> errors = log.Errors();
    if (!c.loaded) {
        ASSERT_EQ(errors.size(), c.errors.size() + 1);
        EXPECT_NE(errors.back().find("holds no level scene"), std::string::npos);
        // Takes the closing error off again, so that the rest can be compared with the expected
        // list exactly, order included.
        errors.pop_back();
    }
    EXPECT_EQ(errors, c.errors);
    EXPECT_EQ(engine->Scenes().HasPendingLoad(), c.loaded.has_value());
    engine->Frame(1 / 60.0f);
    EXPECT_EQ(SceneLoader::CurrentSceneName(engine->ActiveScene()), c.loaded.value_or("Menu"));
}

// Both texts are compared with the logged errors as a whole, so any change to the loader's wording
// has to be made here too.
const std::string kBelowOne = "You tried to load level with number less than 1! I wll load level 1";
const std::string kAboveCount = "You tried to load level more than count of levels in game! I will load 1 level";
const std::vector<std::string> kTwoLevels{"Start", "L_1", "L_2"};

// Two levels make 3 too high, and the fallback is level 1, not the highest one. With only "Start"
// the count is 0: number 0 is first raised to 1, which is still above the count, so both errors
// appear and nothing is loaded.
INSTANTIATE_TEST_SUITE_P(
    Numbers, LoadLevelTable,
    ::testing::Values(LevelCase{kTwoLevels, 2, {}, "L_2"}, LevelCase{kTwoLevels, 1, {}, "L_1"},
                      LevelCase{kTwoLevels, 0, {kBelowOne}, "L_1"}, LevelCase{kTwoLevels, -5, {kBelowOne}, "L_1"},
                      LevelCase{kTwoLevels, 3, {kAboveCount}, "L_1"},
                      LevelCase{{"Start"}, 1, {kAboveCount}, std::nullopt},
                      LevelCase{{"Start"}, 0, {kBelowOne, kAboveCount}, std::nullopt}));

TEST_F(SceneLoaderTest, LastLevelSceneLoaderOpensTheStoredLastLevel) {
    // 2 is the build list index of "L_2". The next test leaves the key out and gets level 1, the
    // default for a missing number.
    store().SetInt(kSaveStore, "LastSceneNumber", 2);
    engine->Scenes().LoadEmpty("Start");
    scene().CreateObject("Boot").AddComponent<LastLevelSceneLoader>();
    engine->Frame(1 / 60.0f);
    EXPECT_EQ(SceneLoader::CurrentSceneName(engine->ActiveScene()), "L_2");
}

TEST_F(SceneLoaderTest, LastLevelSceneLoaderOnAFreshInstallOpensLevelOne) {
    engine->Scenes().LoadEmpty("Start");
    scene().CreateObject("Boot").AddComponent<LastLevelSceneLoader>();
    engine->Frame(1 / 60.0f);
    EXPECT_EQ(SceneLoader::CurrentSceneName(engine->ActiveScene()), "L_1");
}

TEST_F(SceneLoaderTest, HideIfPassedLevelsMoreThanRemovesItsObjectForExperiencedPlayers) {
    store().SetInt(kSaveStore, "PassedLevels", 3);
    // A Ref turns false once its object is destroyed, so the checks at the end can ask about an
    // object that may be gone.
    const Ref<GameObject> kept(scene().CreateObject("Kept"));
    const Ref<GameObject> hidden(scene().CreateObject("Hidden"));
    // Both objects stay off until _value is set, so the component is switched on with the test's
    // limit.
    kept->SetActive(false);
    hidden->SetActive(false);
    // The comparison is strict: 3 passed levels are not more than 3, so this object stays, but
    // they are more than 2, so the other one is removed.
    kept->AddComponent<HideIfPassedLevelsMoreThan>()->_value = 3;
    hidden->AddComponent<HideIfPassedLevelsMoreThan>()->_value = 2;
    kept->SetActive(true);
    hidden->SetActive(true);
    engine->Frame(1 / 60.0f);
    EXPECT_TRUE(kept);
    EXPECT_FALSE(hidden);
}

} // namespace
} // namespace vesk
