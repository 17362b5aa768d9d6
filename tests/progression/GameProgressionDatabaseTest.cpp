/*
 * Drives the progression database through a test engine and checks both the values it reports and
 * what lands in the key-value store. Money is kept as an integer under kPrefsStore, while the
 * level counters and the scene number sit under kSaveStore. Tests that need earlier progress seed
 * the store first, then call db(), which by default creates the component in the active scene on
 * first use. Restart() stands for a new application run on the same files.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "progression/GameProgressionDatabase.h"
#include "progression/Level.h"
#include "tests/progression/ProgressionFixture.h"
#include "utilities/VeskHaptic.h"

namespace vesk {
namespace {

class GameProgressionDatabaseTest : public test::ProgressionFixture {
protected:
    // Dereferences the facade's pointer without a check, so it needs lazy creation to be on or a
    // database already in the scene; the last test switches creation off and uses the static
    // functions instead.
    GameProgressionDatabase& db() { return *CommonGameplayFacade::_db(engine->ActiveScene()); }
    // The default of -999 marks a key that was never written, which keeps "not saved" apart from a
    // saved balance of 0.
    int StoredMoney() { return store().GetInt(kPrefsStore, "Money", -999); }
};

TEST_F(GameProgressionDatabaseTest, FreshInstallStartsFromZeroAndLevelOne) {
    EXPECT_EQ(db().PassedLevels.Value(), 0);
    EXPECT_EQ(db().CompletedLevelsPerSession.Value(), 0);
    EXPECT_EQ(db().Reloads.Value(), 0);
    EXPECT_EQ(db().LastSceneNumber.Value(), 1);
    EXPECT_EQ(db().Money.Value(), 0.0f);
    EXPECT_EQ(scene().FindObjectsOfType<GameProgressionDatabase>().size(), 1u) << "created once, then cached";
}

struct MoneyCase {
    float balance;
    int stored;
};

class MoneyRounding : public GameProgressionDatabaseTest, public ::testing::WithParamInterface<MoneyCase> {};

// Ties go to the even neighbour, so 10.5 is stored as 10, 11.5 as 12 and -2.5 as -2. A balance
// beyond the int range is clamped (1e12 gives INT_MAX) and NaN is stored as 0.
TEST_P(MoneyRounding, EveryChangeStoresTheBalanceRoundedHalfToEven) {
    db().Money.SetValue(GetParam().balance);
    EXPECT_EQ(StoredMoney(), GetParam().stored);
    // NaN compares unequal even to itself, so this case needs isnan instead of EXPECT_EQ.
    if (std::isnan(GetParam().balance)) EXPECT_TRUE(std::isnan(db().Money.Value()));
    else EXPECT_EQ(db().Money.Value(), GetParam().balance) << "the balance in memory keeps its fraction";
}

INSTANTIATE_TEST_SUITE_P(Balances, MoneyRounding,
                         ::testing::Values(MoneyCase{10.5f, 10}, MoneyCase{11.5f, 12}, MoneyCase{10.6f, 11},
                                           MoneyCase{-2.5f, -2}, MoneyCase{1e12f, INT_MAX}, MoneyCase{NAN, 0}));

TEST_F(GameProgressionDatabaseTest, BalanceSurvivesARestartAsTheStoredInteger) {
    db().Money.SetValue(41.5f);
    Restart();
    // 41.5 lies halfway between 41 and 42 and was stored as the even 42; the fraction lived only
    // in the old engine's memory.
    EXPECT_EQ(db().Money.Value(), 42.0f);
}

TEST_F(GameProgressionDatabaseTest, QuitSavesTheBalanceAgain) {
    db().Money.SetValue(7.25f);
    engine->Frame(1 / 60.0f);
    // Overwrites the key directly, so the 7 found after Quit can only come from a save made at
    // quitting and not from the earlier SetValue.
    store().SetInt(kPrefsStore, "Money", 100);
    engine->Quit();
    EXPECT_EQ(StoredMoney(), 7);
}

TEST_F(GameProgressionDatabaseTest, WriteBeforeTheFirstReadIsKept) {
    store().SetInt(kPrefsStore, "Money", 30);
    GameProgressionDatabase& fresh = db();
    // Nothing has read Money yet. If the stored 30 were loaded at the first read without regard to
    // this write, it would replace the 5.
    fresh.Money.SetValue(5);
    EXPECT_EQ(fresh.Money.Value(), 5.0f);
    EXPECT_EQ(StoredMoney(), 5);
}

TEST_F(GameProgressionDatabaseTest, SwitchedOffItStopsSavingMoney) {
    GameProgressionDatabase& d = db();
    d.GetGameObject().SetActive(false);
    d.Money.SetValue(12);
    // Still the default: the change to 12 reached memory only, because the component does not save
    // while its object is inactive.
    EXPECT_EQ(StoredMoney(), -999);
    d.GetGameObject().SetActive(true);
    d.Money.SetValue(13);
    EXPECT_EQ(StoredMoney(), 13);
}

TEST_F(GameProgressionDatabaseTest, EachAcceptedWinAddsOneToBothCounters) {
    test::LogCapture log;
    store().SetInt(kSaveStore, "PassedLevels", 4);
    // Puts the database into the scene before the win is pushed, so that it is there to count it.
    db();
    machine().Push<WinState>();
    EXPECT_EQ(db().PassedLevels.Value(), 5);
    EXPECT_EQ(db().CompletedLevelsPerSession.Value(), 1);
    machine().Push<WinState>();
    EXPECT_EQ(db().PassedLevels.Value(), 5) << "a refused repeat adds nothing";
    // Leaving the win state makes the next win acceptable again. Passed levels go 4, 5, 6 and the
    // session counter 0, 1, 2; the reset below clears only the latter.
    machine().Push<RunningState>();
    machine().Push<WinState>();
    EXPECT_EQ(db().PassedLevels.Value(), 6);
    EXPECT_EQ(db().CompletedLevelsPerSession.Value(), 2);
    GameProgressionDatabase::ResetLevelsPerSession(engine->ActiveScene());
    EXPECT_EQ(store().GetInt(kSaveStore, "CompletedLevelsPerSession"), 0);
    EXPECT_EQ(db().PassedLevels.Value(), 6);
}

TEST_F(GameProgressionDatabaseTest, StartTakesTheSceneNumberOfTheLevel) {
    // -1 is stored just like 4, so a Level's number is taken over without a range check.
    for (int number : {-1, 4}) {
        engine->Scenes().LoadEmpty("Game");
        AddConfigured<Level>("Level", [&](Level& l) { l._sceneNumber = number; });
        db();
        engine->Frame(1 / 60.0f);
        EXPECT_EQ(store().GetInt(kSaveStore, "LastSceneNumber"), number);
    }
    engine->Scenes().LoadEmpty("Menu");
    db();
    engine->Frame(1 / 60.0f);
    EXPECT_EQ(db().LastSceneNumber.Value(), 4) << "a scene without a Level keeps the number";
}

TEST_F(GameProgressionDatabaseTest, ClearResetsTheStoresButNotAHeldBalance) {
    store().SetInt(kSaveStore, "PassedLevels", 9);
    store().SetInt(kSaveStore, "ReloadsCount", 3);
    store().SetInt(kSaveStore, "CompletedLevelsPerSession", 2);
    store().SetInt(kSaveStore, "LastSceneNumber", 6);
    store().SetInt(kPrefsStore, "Money", 42);
    // This read brings 42 into the component's memory. Clear then zeroes the stored key, but the
    // held value remains and is written again only on the next change.
    EXPECT_EQ(db().Money.Value(), 42.0f);
    GameProgressionDatabase::Clear(engine->ActiveScene());
    EXPECT_EQ(db().PassedLevels.Value(), 0);
    EXPECT_EQ(db().Reloads.Value(), 0);
    EXPECT_EQ(db().CompletedLevelsPerSession.Value(), 0);
    EXPECT_EQ(db().LastSceneNumber.Value(), 1);
    EXPECT_EQ(StoredMoney(), 0);
    EXPECT_EQ(db().Money.Value(), 42.0f) << "the held balance stays until it changes";
    db().Money.SetValue(43);
    EXPECT_EQ(StoredMoney(), 43);
}

TEST_F(GameProgressionDatabaseTest, SwitchOnStampsGameTimeAndLetsTheNextHapticThrough) {
    // At half speed 60 frames make 0.5 s of game time, which is the stamp taken at switch-on. The
    // 120 frames further down add 1.0 s, so the clock stands at 1.5 and a stamp of 1.25 leaves
    // 0.25.
    engine->GetTime().SetTimeScale(0.5f);
    engine->RunFrames(60);
    // A time far ahead of the clock would hold back the next haptic; switching the database on has
    // to set it back to 0.
    VeskHaptic::timeOfNextHaptic = 1000;
    GameProgressionDatabase& d = db();
    EXPECT_NEAR(d.TimeOfSceneLoad(), 0.5f, 1e-4);
    EXPECT_EQ(VeskHaptic::timeOfNextHaptic, 0.0f);
    engine->RunFrames(120);
    EXPECT_NEAR(d.TimeSinceSceneLoad(), 1.0f, 1e-4) << "game time, scaled";
    d.SetTimeOfSceneLoad(1.25f);
    EXPECT_NEAR(d.TimeSinceSceneLoad(), 0.25f, 1e-4);
}

TEST_F(GameProgressionDatabaseTest, WithoutLazyCreationCountersAreReadFromTheStore) {
    // The settings are read when an engine is made, so the file must be written before Restart.
    Write("settings/CoreSettings.json", R"({"lazyRuntimeCreationEnabled": false})");
    Restart();
    store().SetInt(kSaveStore, "PassedLevels", 3);
    EXPECT_EQ(CommonGameplayFacade::_db(engine->ActiveScene()), nullptr);
    // With no component to ask, the static functions go to the store themselves, and a missing
    // LastSceneNumber reads as 1.
    EXPECT_EQ(GameProgressionDatabase::CurrentPassedLevels(engine->ActiveScene()), 3);
    EXPECT_EQ(GameProgressionDatabase::CurrentLastSceneNumber(engine->ActiveScene()), 1);
    store().SetInt(kSaveStore, "CompletedLevelsPerSession", 5);
    GameProgressionDatabase::ResetLevelsPerSession(engine->ActiveScene());
    EXPECT_EQ(store().GetInt(kSaveStore, "CompletedLevelsPerSession"), 0);
}

} // namespace
} // namespace vesk
