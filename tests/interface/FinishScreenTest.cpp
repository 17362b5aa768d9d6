/*
 * Drives the finish-screen controls with simulated presses, frames and stored settings, and checks
 * when a reload, an open window or a credited reward follows. The tests share WinWindowFixture for
 * the engine, scene, state machine and log, and for helpers such as AddButton, Press, Release, Tap
 * and Step. Most cases build their controls in code, while one loads a whole scene from JSON to
 * check that its references connect the windows, the claim and the retry. Delays are tested by
 * stepping to just before and then just after them.
 */
#include <gtest/gtest.h>

#include "interface/ClaimRewardOnClick.h"
#include "interface/FinishScreenSceneLoader.h"
#include "interface/GameFinishWindowsSwitcher.h"
#include "interface/LoadLevelOnClick.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/ui/Text.h"
#include "progression/SceneLoader.h"
#include "tests/interface/WinWindowFixture.h"

namespace vesk {
namespace {

using FinishScreenTest = test::WinWindowFixture;

// What shares the screen with the reload control: no claim button, one still to be claimed, or one
// already claimed. The table shows that only Claimed changes how many releases a reload takes.
enum class Offer { None, Unclaimed, Claimed };

struct ReleaseCase {
    const char* name;
    bool reloadThroughFacade; // GoNextLevelOnClick, else ReloadCurrentLevelOnClick
    Offer offer;
    // The first release, counted from 1, that reloads. With 1 the loop of swallowed releases runs
    // zero times; with 2 it runs once.
    int releasesToReload;
};

// The fixture is a plain test class, so WithParamInterface supplies the GetParam that TEST_P
// needs. The other tables here are built the same way.
class ReleaseTable : public FinishScreenTest, public ::testing::WithParamInterface<ReleaseCase> {};

// With a claimed offer the first release counts as the end of the tap that claimed it, so it must
// not reload; the second one does. For NextBesideAClaimedOffer the reload count goes 0 after
// release 1, 0 after press 2 and 1 after release 2.
TEST_P(ReleaseTable, AReleaseAnywhereReloadsUnlessItEndsTheClaimingTap) {
    const ReleaseCase& c = GetParam();
    if (c.offer != Offer::None) {
        // The offer claims only on its own button, so the presses here never claim it.
        ClaimRewardOnClick& claim = AddButton<ClaimRewardOnClick>("Claim", [](ClaimRewardOnClick& o) { o._isButton = true; },
                                                                  {0, 500});
        // Set directly instead of tapping the offer, so the claimed state is in place before the
        // first release and no reward runs alongside.
        claim.IsClaimed = c.offer == Offer::Claimed;
    }
    // The casts give both arms of the conditional one type; the two button classes are different
    // types and could not be bound to a single reference otherwise.
    FinishScreenSceneLoader& control =
        c.reloadThroughFacade ? static_cast<FinishScreenSceneLoader&>(AddButton<GoNextLevelOnClick>("Next"))
                              : static_cast<FinishScreenSceneLoader&>(AddButton<ReloadCurrentLevelOnClick>("Retry"));
    // One frame runs before any input, so the new controls have been updated once when the first
    // press arrives.
    engine->Frame(kFrame);
    for (int i = 1; i < c.releasesToReload; ++i) {
        Press();
        Release();
        EXPECT_EQ(Reloads(), 0) << "release " << i << " is swallowed";
        // Was turns true together with the reload, so a swallowed release has to leave it false
        // too.
        EXPECT_FALSE(control.Was);
    }
    Press();
    EXPECT_EQ(Reloads(), 0) << "a press alone does nothing";
    Release();
    EXPECT_EQ(Reloads(), 1);
    EXPECT_TRUE(control.Was);
}

// GoogleTest accepts only letters, digits and underscores in these names and needs them unique
// within the suite, so a new row must keep to that.
INSTANTIATE_TEST_SUITE_P(Offers, ReleaseTable,
                         ::testing::Values(ReleaseCase{"NextWithoutOffer", true, Offer::None, 1},
                                           ReleaseCase{"RetryWithoutOffer", false, Offer::None, 1},
                                           ReleaseCase{"NextBesideAnUnclaimedOffer", true, Offer::Unclaimed, 1},
                                           ReleaseCase{"NextBesideAClaimedOffer", true, Offer::Claimed, 2},
                                           ReleaseCase{"RetryBesideAClaimedOffer", false, Offer::Claimed, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// With _isButton set, the control answers to its own click and not to a release anywhere: the bare
// press and release leave the count at 0, and the tap on the button at (0, 0) makes it 1.
TEST_F(FinishScreenTest, AButtonControlIgnoresReleasesAndReloadsOnItsClick) {
    AddButton<ReloadCurrentLevelOnClick>("Retry", [](ReloadCurrentLevelOnClick& r) { r._isButton = true; });
    engine->Frame(kFrame);
    Press();
    Release();
    EXPECT_EQ(Reloads(), 0);
    Tap(Screen({0, 0}));
    EXPECT_EQ(Reloads(), 1);
}

struct WindowCase {
    const char* name;
    bool win;
    float delay; // seconds of real time, from the UISettings file
};

class WindowTable : public FinishScreenTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(WindowTable, OnlyTheFinishWindowOfTheResultOpensAfterItsRealTimeDelay) {
    const WindowCase& c = GetParam();
    Write("settings/UISettings.json", R"({"winWindowOpenDelay": 1.5, "loseWindowOpenDelay": 0.5})");
    GameObject& winWindow = GetScene().CreateObject("WinWindow");
    GameObject& loseWindow = GetScene().CreateObject("LoseWindow");
    GameObject& go = GetScene().CreateObject("Windows");
    // The object stays inactive until both references are set, so the switcher finds them when it
    // is activated and can hide the windows then.
    go.SetActive(false);
    GameFinishWindowsSwitcher& switcher = *go.AddComponent<GameFinishWindowsSwitcher>();
    switcher._winWindow = &winWindow;
    switcher._loseWindow = &loseWindow;
    go.SetActive(true);
    EXPECT_FALSE(winWindow.ActiveSelf() || loseWindow.ActiveSelf()) << "both hidden during the ride";

    machine->Push<RunningState>();
    engine->GetTime().SetTimeScale(0.0f); // a frozen finish still opens its window
    if (c.win) machine->Push<WinState>();
    else machine->Push<LoseState>();
    Step(c.delay - 0.1f);
    EXPECT_FALSE(winWindow.ActiveSelf() || loseWindow.ActiveSelf());
    Step(0.2f);
    EXPECT_EQ(winWindow.ActiveSelf(), c.win);
    EXPECT_EQ(loseWindow.ActiveSelf(), !c.win);
    // This runs past the longer delay of 1.5 s in both cases, so a timer left running for the
    // other window would show up here.
    Step(2.0f);
    EXPECT_EQ(winWindow.ActiveSelf(), c.win) << "the other window stays shut";
    EXPECT_EQ(loseWindow.ActiveSelf(), !c.win);
}

INSTANTIATE_TEST_SUITE_P(Results, WindowTable,
                         ::testing::Values(WindowCase{"Win", true, 1.5f}, WindowCase{"Lose", false, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

// _winWindow is left null and the game is won: the switcher must neither open the lose window
// instead nor log an error. The 2 s step goes well past the opening delay.
TEST_F(FinishScreenTest, AMissingWindowIsSkipped) {
    GameObject& loseWindow = GetScene().CreateObject("LoseWindow");
    GameObject& go = GetScene().CreateObject("Windows");
    go.SetActive(false);
    go.AddComponent<GameFinishWindowsSwitcher>()->_loseWindow = &loseWindow;
    go.SetActive(true);
    machine->Push<RunningState>();
    machine->Push<WinState>();
    Step(2.0f);
    EXPECT_FALSE(loseWindow.ActiveSelf());
    EXPECT_EQ(log.Errors(), std::vector<std::string>{});
}

// The finish windows as a level scene holds them: a claim button that bursts coins in the win
// window, a retry button in the lose window, and the switcher.
const char* kWindowsScene = R"({ "objects": [
  { "name": "Level", "components": [ { "type": "Level", "_sceneNumber": 1 } ] },
  { "name": "FinishWindows",
    "components": [ { "type": "GameFinishWindowsSwitcher",
                      "_winWindow": { "ref": "Canvas/WinWindow" }, "_loseWindow": { "ref": "Canvas/LoseWindow" } } ] },
  { "name": "Canvas", "components": [ { "type": "Canvas" } ],
    "children": [
      { "name": "WinWindow",
        "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1] } ],
        "children": [
          { "name": "RewardPopup", "active": false,
            "components": [ { "type": "RectTransform", "anchoredPosition": [0, 200], "sizeDelta": [400, 120] } ],
            "children": [ { "name": "Amount",
                            "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1] },
                                            { "type": "Text", "text": "+0", "fontSize": 64, "alignment": "MiddleCenter" } ] } ] },
          { "name": "Claim",
            "components": [ { "type": "RectTransform", "anchoredPosition": [0, -300], "sizeDelta": [420, 140] },
                            { "type": "Image", "color": [0.2, 0.75, 0.3] },
                            { "type": "VeskButton" },
                            { "type": "ClaimRewardOnClick", "_isButton": true, "_isBunchEffect": true,
                              "_body": { "ref": "Canvas/WinWindow/Claim" },
                              "_bunchPopup": { "ref": "Canvas/WinWindow/RewardPopup" } } ],
            "children": [ { "name": "Label",
                            "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1] },
                                            { "type": "Text", "text": "CLAIM", "fontSize": 56, "alignment": "MiddleCenter" } ] } ] } ] },
      { "name": "LoseWindow",
        "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1] } ],
        "children": [
          { "name": "Retry",
            "components": [ { "type": "RectTransform", "anchoredPosition": [0, -300], "sizeDelta": [420, 140] },
                            { "type": "Image", "color": [0.85, 0.3, 0.25] },
                            { "type": "VeskButton" },
                            { "type": "ReloadCurrentLevelOnClick", "_isButton": true } ],
            "children": [ { "name": "Label",
                            "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1] },
                                            { "type": "Text", "text": "RETRY", "fontSize": 56, "alignment": "MiddleCenter" } ] } ] } ] } ] } ] })";

// The parameter is the result of the ride: true wins, false loses.
class WindowsSceneTable : public FinishScreenTest, public ::testing::WithParamInterface<bool> {};

// Follows the whole path from the state change, through the switcher's delay, to the tap on the
// opened window. A win pays after the burst and reloads later; a loss reloads on the tap and pays
// nothing.
TEST_P(WindowsSceneTable, TheWinWindowClaimsWithABurstAndTheLoseWindowRetries) {
    const bool win = GetParam();
    Write("scenes/Level_1.json", kWindowsScene);
    engine->Scenes().LoadSceneNow("Level_1");
    // The load replaces the fixture's scene, so canvas and machine must be fetched again before
    // Tap, Screen or a state push relies on them.
    canvas = GetScene().FindObjectOfType<Canvas>();
    machine = CommonGameplayFacade::_stateMachine(engine->ActiveScene());
    // Built after the load because the rig puts its objects in the active scene. It also owns the
    // PoolType its pool was given by raw pointer, so it has to live through the frames below.
    test::CoinBurstRig coins;
    coins.Build(*engine);
    ASSERT_EQ(log.Errors(), std::vector<std::string>{}) << "the scene loads";
    // Hidden at once, so found through the switcher's references.
    const GameFinishWindowsSwitcher* switcher = GetScene().FindObjectOfType<GameFinishWindowsSwitcher>();
    // Stops the test here, as the next two lines dereference both references.
    ASSERT_TRUE(switcher && switcher->_winWindow && switcher->_loseWindow);
    GameObject& winWindow = *switcher->_winWindow.Get();
    GameObject& loseWindow = *switcher->_loseWindow.Get();
    engine->Frame(kFrame);
    ASSERT_FALSE(winWindow.ActiveSelf() || loseWindow.ActiveSelf());

    machine->Push<RunningState>();
    if (win) machine->Push<WinState>();
    else machine->Push<LoseState>();
    Step(1.1f); // both delays of a new UISettings asset are 1 s
    ASSERT_EQ(winWindow.ActiveSelf(), win);
    ASSERT_EQ(loseWindow.ActiveSelf(), !win);
    // Claim and Retry are both placed at (0, -300), so one tap serves either result; the window
    // checks above settle which button is there to receive it.
    Tap(Screen({0, -300}));
    if (win) {
        // The popup shows the amount straight after the tap, while the money is checked once the
        // burst has ended.
        EXPECT_EQ(GetScene().Find("Canvas/WinWindow/RewardPopup/Amount")->GetComponent<Text>()->text, "+50");
        Step(test::CoinBurstRig::kBurstSeconds + 0.1f);
        EXPECT_FLOAT_EQ(Money(), kReward);
        EXPECT_EQ(Reloads(), 0);
        // The reload must come after the reward: none yet 1.1 s after the tap, one by 1.6 s.
        Step(0.5f);
    }
    EXPECT_EQ(Reloads(), 1);
    EXPECT_FLOAT_EQ(Money(), win ? kReward : 0.0f);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Results, WindowsSceneTable, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Win" : "Lose"); });

struct LevelButtonCase {
    const char* name;
    // Zero also selects the other button class, so this table cannot ask LoadLevelOnClick for
    // level 0.
    int levelNumber;    // for LoadLevelOnClick; 0: GoRecentLevelOnClick
    int storedLast;     // stored LastSceneNumber; 0: none stored
    const char* loaded; // scene opened
};

class LevelButtonTable : public FinishScreenTest, public ::testing::WithParamInterface<LevelButtonCase> {};

// LoadLevelOnClick opens its own number, GoRecentLevelOnClick the stored one. With nothing stored,
// the recent button opens L_1.
TEST_P(LevelButtonTable, OpensTheLevelOfItsNumber) {
    const LevelButtonCase& c = GetParam();
    for (const char* name : {"Start", "L_1", "L_2"}) Write(std::string("scenes/") + name + ".json", R"({"objects": []})");
    // Start takes index 0, so L_1 and L_2 have indices equal to the numbers in their names. Level
    // 2 therefore means L_2 by either reading.
    engine->Scenes().SetBuildList({"Start", "L_1", "L_2"});
    // Without a Level the loader loads at once.
    GetScene().DestroyImmediate(level->GetGameObject());
    // A zero is not written at all, so the fresh-install row tests a missing key and not a stored
    // 0.
    if (c.storedLast) engine->Store().SetInt(kSaveStore, "LastSceneNumber", c.storedLast);
    if (c.levelNumber) AddButton<LoadLevelOnClick>("Load", [&](LoadLevelOnClick& b) { b.levelNumber = c.levelNumber; });
    else AddButton<GoRecentLevelOnClick>("Recent");
    Tap(Screen({0, 0}));
    engine->Frame(kFrame);
    EXPECT_EQ(SceneLoader::CurrentSceneName(engine->ActiveScene()), c.loaded);
}

INSTANTIATE_TEST_SUITE_P(Buttons, LevelButtonTable,
                         ::testing::Values(LevelButtonCase{"LoadTwo", 2, 0, "L_2"},
                                           LevelButtonCase{"RecentStored", 0, 2, "L_2"},
                                           LevelButtonCase{"RecentOnAFreshInstall", 0, 0, "L_1"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace vesk
