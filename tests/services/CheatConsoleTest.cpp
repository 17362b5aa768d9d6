/*
 * Drives a CheatConsole, loaded from a scene file, by direct calls, by developer console buttons
 * and by scripted keys. Effects are read back from the state machine's history, the key-value
 * store and the log. A reload swaps the scene together with its state machine and CheatConsole,
 * while the developer console belongs to the engine and lives on. Tests therefore look scene
 * objects up again after a reload.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CommonGameplayFacade.h"
#include "core/GameStateMachine.h"
#include "platform/devconsole/DevConsole.h"
#include "platform/devconsole/DevConsoleModule.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/storage/KeyValueStore.h"
#include "progression/GameProgressionDatabase.h"
#include "progression/Level.h"
#include "services/CheatConsole.h"
#include "interface/VeskButton.h"
#include "services/ShowDebugConsoleOnClick.h"
#include "tests/progression/ProgressionFixture.h"
#include "tests/support/LayerTypes.h"

namespace vesk {
namespace {

// A scene file "Cheats" holding the services and a CheatConsole, loaded from a temp folder.
class CheatConsoleTest : public test::ProgressionFixture {
protected:
    // The scene and build list are written before Restart, so the new engine finds them. Types are
    // registered first because the scene file refers to components by type name.
    void SetUp() override {
        test::RegisterTypesThroughServices();
        ProgressionFixture::SetUp();
        Write("scenes/Cheats.json", R"({"objects": [
            {"name": "Services", "components": [{"type": "GameStateMachine"}, {"type": "GameProgressionDatabase"}, {"type": "SceneLoader"}]},
            {"name": "Cheats", "components": [{"type": "CheatConsole", "_money": 250.5, "_levelsPassed": 7}]}]})");
        Write("scenes/build.json", R"({"scenes": ["Cheats"]})");
        Restart();
        // Added before the scene loads, so the console is there when CheatConsole comes to
        // register its buttons.
        devConsole = &engine->AddModule<DevConsoleModule>(engine->Services()).Console();
        engine->Scenes().LoadSceneNow("Cheats");
        engine->Frame(1 / 60.0f);
    }

    // Looked up on each call because a reload replaces the object. The scene must contain
    // "Cheats", since the result of Find is not checked.
    CheatConsole& cheats() { return *scene().Find("Cheats")->GetComponent<CheatConsole>(); }
    std::vector<std::string> History() {
        std::vector<std::string> out;
        for (const auto& s : machine().StatesForEditor()) out.push_back(s->ToString());
        return out;
    }
    // Presses `key` during one frame and releases it during the next.
    void Tap(const char* key) {
        // The press is set before the frame that should see it. The release gets a frame of its
        // own, so a second Tap counts as a new press.
        engine->GetInput().Script().PressKey(key);
        engine->Frame(1 / 60.0f);
        engine->GetInput().Script().ReleaseKey(key);
        engine->Frame(1 / 60.0f);
    }
    std::vector<std::string> ButtonLabels() {
        std::vector<std::string> out;
        for (const auto& b : devConsole->Buttons()) out.push_back(b.label);
        return out;
    }

    // Set once in SetUp; a test that calls Restart again has to fetch the new engine's console
    // itself.
    DevConsole* devConsole = nullptr; // the engine's
};

// The live value keeps the fraction while the store takes a whole number: 250.5 becomes 250, where
// rounding half up would give 251.
TEST_F(CheatConsoleTest, MoneyAndLevelCountAreStoredAtOnce) {
    cheats().SetMoney();
    EXPECT_FLOAT_EQ(CommonGameplayFacade::_db(engine->ActiveScene())->Money.Value(), 250.5f);
    EXPECT_EQ(store().GetInt(kPrefsStore, GameProgressionDatabase::kMoneyKey), 250) << "stored rounded half to even";

    cheats().LevelsPassed();
    EXPECT_EQ(store().GetInt(kSaveStore, GameProgressionDatabase::kPassedLevelsKey), 7);

    Restart(); // a new application run on the same save file
    EXPECT_EQ(GameProgressionDatabase::CurrentPassedLevels(engine->ActiveScene()), 7);
    EXPECT_EQ(engine->Store().GetInt(kPrefsStore, GameProgressionDatabase::kMoneyKey), 250);
}

// Presses the buttons by label and checks that they are tied to the life of their CheatConsole.
TEST_F(CheatConsoleTest, ConsoleButtonsRunTheOperationsAndLeaveWithTheObject) {
    EXPECT_EQ(ButtonLabels(), (std::vector<std::string>{"Update $$$", "Update levels", "Win", "Lose", "Reload"}));
    ASSERT_TRUE(devConsole->PressLabel("Update $$$"));
    EXPECT_EQ(store().GetInt(kPrefsStore, GameProgressionDatabase::kMoneyKey), 250);
    ASSERT_TRUE(devConsole->PressLabel("Update levels"));
    EXPECT_EQ(store().GetInt(kSaveStore, GameProgressionDatabase::kPassedLevelsKey), 7);
    ASSERT_TRUE(devConsole->PressLabel("Win"));
    EXPECT_EQ(History(), (std::vector<std::string>{"WinState"}));
    ASSERT_TRUE(devConsole->PressLabel("Reload"));
    // Reload only queues the load; the scene is swapped during the next frame.
    EXPECT_TRUE(engine->Scenes().HasPendingLoad());

    engine->Frame(1 / 60.0f); // the reload replaces the scene and with it the old console
    EXPECT_EQ(ButtonLabels().size(), 5u) << "the reloaded scene's console registered its own five";
    // No frame runs between this and the check, so the buttons must go during the destruction
    // itself.
    DestroyImmediate(*scene().Find("Cheats"));
    EXPECT_TRUE(ButtonLabels().empty());
}

// A refused push leaves the history as it was and logs one error. After the reload the machine is
// empty, and a RunningState before the lose makes it acceptable.
TEST_F(CheatConsoleTest, LoseIsRefusedAfterAWinAndAcceptedAfterARun) {
    test::LogCapture log;
    cheats().PushWin();
    cheats().PushLose();
    EXPECT_EQ(History(), (std::vector<std::string>{"WinState"}));
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"LoseState can't go after WinState"}));

    cheats().ReloadLevel();
    engine->Frame(1 / 60.0f);
    EXPECT_TRUE(machine().IsEmpty()) << "the reloaded scene starts a new history";
    machine().Push<RunningState>();
    ASSERT_TRUE(devConsole->PressLabel("Lose"));
    EXPECT_EQ(History(), (std::vector<std::string>{"RunningState", "LoseState"}));
    EXPECT_TRUE(machine().WasLose());
}

// The key follows the same state rules as the buttons: the second tap does try to win again, but
// the machine turns down WinState after WinState.
TEST_F(CheatConsoleTest, SpaceWinsOnceAndTheSecondWinIsRefusedAndLogged) {
    test::LogCapture log;
    Tap("Space");
    EXPECT_EQ(History(), (std::vector<std::string>{"WinState"}));
    EXPECT_TRUE(log.Errors().empty());
    engine->RunFrames(3);
    EXPECT_EQ(History().size(), 1u) << "a held or released key does not win again";
    Tap("Space");
    EXPECT_EQ(History(), (std::vector<std::string>{"WinState"}));
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"WinState can't go after WinState"}));
}

TEST_F(CheatConsoleTest, RReloadsAndSpaceIsCheckedFirstInTheSameFrame) {
    // With a Level the loader marks the reload with SceneLoading, which shows the order.
    AddConfigured<Level>("Level", [](Level& l) { l._sceneNumber = 1; });
    // Kept outside the machine, because the reload replaces the machine and its history with it.
    std::vector<std::string> pushed;
    machine().On<WinState>([&pushed] { pushed.push_back("WinState"); });
    machine().On<SceneLoading>([&pushed] { pushed.push_back("SceneLoading"); });
    // R is pressed first on purpose: WinState still comes first, so the order is set by the
    // console's checks and not by the order of the presses.
    engine->GetInput().Script().PressKey("R");
    engine->GetInput().Script().PressKey("Space");
    engine->Frame(1 / 60.0f);
    EXPECT_EQ(pushed, (std::vector<std::string>{"WinState", "SceneLoading"}));
    // Gives the load time to finish. "Level" was added at run time and is not in the scene file,
    // so its absence proves the reload.
    engine->RunFrames(2);
    EXPECT_FALSE(scene().Find("Level")) << "the scene was reloaded from its file";
    EXPECT_TRUE(scene().Find("Cheats"));
}

TEST_F(CheatConsoleTest, MissingServiceIsReportedByTheOperation) {
    // With lazy creation off, a missing service is not made on demand, so the operations really
    // find none. The setting is written before Restart so that the new engine runs with it.
    Write("settings/CoreSettings.json", R"({"lazyRuntimeCreationEnabled": false})");
    Restart();
    engine->AddModule<DevConsoleModule>(engine->Services());
    engine->Scenes().LoadEmpty("Bare");
    auto* cheats = scene().CreateObject("Cheats").AddComponent<CheatConsole>();
    test::LogCapture log;
    cheats->SetMoney();
    cheats->PushLose();
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{
                                "CheatConsole on 'Cheats': SetMoney needs a GameProgressionDatabase and the scene has none",
                                "CheatConsole on 'Cheats': PushLose needs a GameStateMachine and the scene has none"}));
}

TEST_F(CheatConsoleTest, ShowDebugConsoleOpensThePanelUnlessTheConsoleIsOff) {
    GameObject& debug = scene().CreateObject("Debug");
    // The button comes first, as ShowDebugConsoleOnClick exposes it through Button().
    debug.AddComponent<VeskButton>();
    auto* button = debug.AddComponent<ShowDebugConsoleOnClick>();
    DevConsole& console = *devConsole;
    button->Button()->Clicked.Invoke();
    EXPECT_TRUE(console.IsOpen());
    cheats().PushWin();
    std::vector<std::string> history;
    console.StateHistory(history);
    EXPECT_EQ(history, (std::vector<std::string>{"WinState"})) << "the console shows the game's states";

    // The panel is open at this point, so the closed state checked below is a change and not just
    // a click without effect.
    console.SetEnabled(false);
    test::LogCapture log;
    button->Button()->Clicked.Invoke();
    EXPECT_FALSE(console.IsOpen());
    EXPECT_TRUE(log.Contains("switched off"));
}

} // namespace
} // namespace vesk
